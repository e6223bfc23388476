// The page's layout: its head and style, the header figures, the charts and the tables.
#include "htmlreport/html_page.h"

#include <charconv>

#include "htmlreport/html_text.h"
#include "htmlreport/svg_charts.h"
#include "htmlreport/time_bands.h"
#include "report/percent_of.h"

namespace {

// Builds the page as one string from finished PageFigures; the arithmetic left here is
// differences, shares, sums per time band and maxima. htmlPage calls the section builders in page
// order and joins their output. MemberTexts, made once, serves the hourly table, the ID table, the
// rankings and the board tables, which look members up by ID number, so the figures must be
// complete before htmlPage runs. The cell and heading helpers insert their text as markup, so log
// text has to be escaped before it reaches them. Class names in the markup must match those in
// STYLE and SORT_SCRIPT.
const char* const STYLE =
    "body{font-family:sans-serif;margin:1.5em auto;max-width:1100px;padding:0 1em;color:#222}"
    "h1{font-size:1.5em}h2{font-size:1.2em;border-bottom:1px solid #ccc;margin-top:2em}"
    "dl.summary{display:grid;grid-template-columns:max-content auto;gap:.2em 1em}dt{font-weight:bold}dd{margin:0}"
    "table{border-collapse:collapse;margin:.5em 0;font-size:.9em}"
    "th,td{border:1px solid #ccc;padding:.15em .5em}th{background:#f2f2f2}td.n{text-align:right}"
    "table.sortable th{cursor:pointer}tfoot td{font-weight:bold;background:#fafafa}"
    ".side{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}"
    "svg.chart{max-width:100%;height:auto}svg.chart text{font-size:10px;fill:#444}"
    "svg.chart .scale{text-anchor:end}svg.chart .label{text-anchor:middle}"
    ".grid{stroke:#ddd;stroke-width:1}.new{fill:#4e79a7}.res{fill:#f28e2b}"
    ".band-day{fill:#fff4c8}.band-evening{fill:#dde8f8}.band-night{fill:#e4ddf0}"
    ".key{margin-left:1em}.key.new{color:#4e79a7}.key.res{color:#f28e2b}"
    "details{margin:.4em 0}summary{cursor:pointer}";

// Sorts a table's body by the column of the heading clicked, numbers as numbers; again, the other way.
const char* const SORT_SCRIPT =
    "document.querySelectorAll('table.sortable th').forEach(function(th){th.addEventListener('click',function(){"
    "var body=th.closest('table').tBodies[0],col=th.cellIndex,down=th.dataset.order!=='down';"
    "th.dataset.order=down?'down':'up';var rows=Array.prototype.slice.call(body.rows);"
    "rows.sort(function(a,b){var x=a.cells[col].textContent,y=b.cells[col].textContent,"
    "p=parseFloat(x),q=parseFloat(y),c=isNaN(p)||isNaN(q)?x.localeCompare(y):p-q;return down?-c:c;});"
    "rows.forEach(function(row){body.appendChild(row);});});});";

std::string count(std::uint64_t value) { return std::to_string(value); }

// The cells of a row, appended to the page as they come: a busy host's per-board tables hold a
// hundred thousand rows and more.
struct Row {
  // A reference to the caller's string, which must outlive the Row. Callers also append to that
  // string directly between cells, and both kinds of output land in the order written.
  std::string& out;
  void number(std::uint64_t value) {
    out += "<td class=\"n\">";
    // The largest 64-bit value has 20 digits, so the conversion always fits. std::to_chars writes
    // no terminating NUL; the pointer it returns marks the end of the digits.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    out += "</td>";
  }
  void share(double value, int places = 2) {
    out += "<td class=\"n\">";
    // Fixed notation writes out the whole integer part, up to 309 digits for a double, so the
    // buffer is far larger than a usual share needs.
    char digits[400];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, places).ptr);
    out += "</td>";
  }
  // Takes finished markup and doesn't escape it: a text from the log must have gone through
  // logText or escapeHtml.
  void text(const std::string& html) {
    out += "<td>";
    out += html;
    out += "</td>";
  }
};

// One cell as a text of its own, for the rows that are few.
std::string number(std::uint64_t value) {
  std::string out;
  Row{out}.number(value);
  return out;
}
std::string share(double value, int places = 2) {
  std::string out;
  Row{out}.share(value, places);
  return out;
}
// Like Row::text, inserts its argument unescaped, which lets boardSection pass the markup of a
// bar.
std::string cell(const std::string& html) { return "<td>" + html + "</td>"; }

// The printed IDs and handles of the members, in UTF-8 and escaped, by ID number.
struct MemberTexts {
  std::vector<std::string> ids;
  std::vector<std::string> handles;
};

// Converts each member's texts once, however many tables list that member. The vectors run
// parallel to printedIds, so an ID number indexes them directly; a member that no listing noted
// has empty texts. Printed IDs are only escaped, while handles are still CP932 and go through
// logText.
MemberTexts memberTexts(const PageFigures& figures) {
  MemberTexts texts;
  for (std::size_t id = 0; id < figures.printedIds.size(); ++id) {
    texts.ids.push_back(escapeHtml(figures.printedIds[id]));
    texts.handles.push_back(logText(figures.handles[id]));
  }
  return texts;
}

// Gives year/month/day with month and day padded, as in 2024/03/05; the time fields are ignored.
std::string date(const DateTime& time) {
  return std::to_string(time.year) + "/" + twoDigits(time.month) + "/" + twoDigits(time.day);
}

// The names go in unescaped, so they must be plain labels. The cells of the rows have to follow in
// the same number and order.
std::string headings(std::initializer_list<const char*> names) {
  std::string out = "<thead><tr>";
  for (const char* name : names) out += std::string("<th>") + name + "</th>";
  return out + "</tr></thead>\n";
}

// The board numbers as runs: "1-14, 16-99".
std::string boardRuns(const std::vector<int>& boards) {
  std::string out;
  for (std::size_t i = 0; i < boards.size();) {
    // j moves to the last board of the run that starts at i. This relies on ascending numbers, as
    // runFigures lists them: 1, 2, 3, 5 gives i = 0, j = 2 and "1-3", then i = 3, j = 3 and "5".
    std::size_t j = i;
    while (j + 1 < boards.size() && boards[j + 1] == boards[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(boards[i]);
    if (j > i) out += "-" + std::to_string(boards[j]);
    i = j + 1;
  }
  return out.empty() ? "なし" : out;
}

std::string summary(const PageFigures& figures) {
  std::string out = "<dl class=\"summary\">\n";
  // Appends one name and value pair to the list; the value is inserted as markup.
  const auto item = [&](const char* name, const std::string& value) {
    out += std::string("<dt>") + name + "</dt><dd>" + value + "</dd>\n";
  };
  item("集計期間", date(figures.periodStart) + " ～ " + date(figures.periodEnd));
  item("対象ボード", boardRuns(figures.boardSet) + " (書き込みのあったボード " + count(figures.boards.size()) + ")");
  // New threads aren't stored anywhere in the figures: here and in the tables they are posts less
  // replies. The counts are unsigned, so replies must never exceed posts.
  item("書き込み数", count(figures.totalPosts) + " (新規 " + count(figures.totalPosts - figures.totalRes) + ", レス " +
                         count(figures.totalRes) + ")");
  item("書き込んだ会員", count(static_cast<std::uint64_t>(figures.ids.members)) + " 人");
  // Points into figures.days, so nothing is copied. The strict comparison keeps the earliest of
  // several equally busy days, and if no day has posts the pointer stays null and the line is left
  // out.
  const DayFigures* busiestDay = nullptr;
  for (const DayFigures& day : figures.days) {
    if (day.posts > 0 && (busiestDay == nullptr || day.posts > busiestDay->posts)) busiestDay = &day;
  }
  if (busiestDay != nullptr) {
    item("最多の日",
         date({busiestDay->year, busiestDay->month, busiestDay->day, 0, 0, 0}) + " (" + count(busiestDay->posts) + ")");
  }
  // Hour 0 stands until a later hour has strictly more posts, so a tie goes to the earlier hour,
  // and a tally with no posts shows hour 00 with a count of 0.
  int busiestHour = 0;
  for (int hour = 1; hour < MAX_HOURS; ++hour) {
    if (figures.hours[static_cast<std::size_t>(hour)].posts >
        figures.hours[static_cast<std::size_t>(busiestHour)].posts) {
      busiestHour = hour;
    }
  }
  item("最多の時間", twoDigits(busiestHour) + ":00～" + twoDigits(busiestHour) + ":59 (" +
                         count(figures.hours[static_cast<std::size_t>(busiestHour)].posts) + ")");
  return out + "</dl>\n";
}

const char* const KEYS = "<p><span class=\"key new\">■</span> 新規 <span class=\"key res\">■</span> レス</p>\n";

std::string daySection(const PageFigures& figures) {
  std::string out = "<section id=\"days\">\n<h2>日別書き込み数</h2>\n" + std::string(KEYS) + dayChart(figures.days);
  // Posts under dates the calendar doesn't have are kept apart from the days and have no bar, so
  // the page states their number in words below the chart.
  if (figures.unplaced.posts > 0) {
    out += "<p>暦にない日付の書き込み " + count(figures.unplaced.posts) + " (新規 " +
           count(figures.unplaced.posts - figures.unplaced.res) + ", レス " + count(figures.unplaced.res) +
           ") はグラフに入っていません。</p>\n";
  }
  return out + "</section>\n";
}

// One row of the hourly table: the label, the counts and their shares of all posts.
std::string hourRow(const std::string& label, std::uint64_t posts, std::uint64_t res, std::uint64_t total) {
  // The row is left open, without its closing tag, so that hourSection can add the top poster
  // cells. All three shares divide by the same total, so New/All and Res/All add up to Post/All,
  // apart from rounding.
  return "<tr>" + cell(label) + number(posts) + number(posts - res) + number(res) + share(percentOf(posts, total)) +
         share(percentOf(posts - res, total)) + share(percentOf(res, total));
}

// The ID number indexes both vectors, so the member must have been noted in the figures when its
// row was made. The texts are already escaped.
void memberCells(Row& row, const MemberTexts& texts, const MemberFigures& member) {
  row.text(texts.ids[static_cast<std::size_t>(member.idNo)]);
  row.text(texts.handles[static_cast<std::size_t>(member.idNo)]);
}

// A row of the ID table or of a board's table, open for more cells: the rank when ranked, the ID,
// the handle, posts, new threads and replies, and their shares of the table's three totals.
void memberRow(Row& row, const MemberTexts& texts, const MemberFigures& member, bool ranked, double posts,
               double newThreads, double replies) {
  row.out += "<tr>";
  // The rank cell must appear exactly when the caller's headings include a rank column, or the
  // cells shift by one.
  if (ranked) row.number(static_cast<std::uint64_t>(member.rank));
  memberCells(row, texts, member);
  row.number(member.posts);
  row.number(member.posts - member.res);
  row.number(member.res);
  // Each share divides by the total of its own column, unlike in the hourly table. In a table of
  // 100 posts with 40 replies, a member with 10 posts and 4 replies has 10 of 100, 6 of 60 and 4
  // of 40.
  row.share(percentOf(member.posts, posts));
  row.share(percentOf(member.posts - member.res, newThreads));
  row.share(percentOf(member.res, replies));
}

// Puts the hourly chart and table side by side. The table has a row per hour, then a foot with a
// row per time band, both started by hourRow and closed here.
std::string hourSection(const PageFigures& figures, const MemberTexts& texts) {
  std::string out = "<section id=\"hours\">\n<h2>時間別書き込み数</h2>\n" + std::string(KEYS) +
                    "<div class=\"side\">\n" + hourChart(figures.hours);
  // Without the class "sortable" the script leaves this table alone, so the hours stay in order.
  out += "<table class=\"hourly\">\n";
  // With top posters the table gains five columns. The cells added to the hour rows and band rows
  // below must span five as well.
  out += figures.topPosters ? headings({"時間帯", "Post", "New", "Res", "Post/All", "New/All", "Res/All",
                                        "最多書き込み者", "Handle", "Post", "Post/T", "Post/A"})
                            : headings({"時間帯", "Post", "New", "Res", "Post/All", "New/All", "Res/All"});
  out += "<tbody>\n";
  for (int hour = 0; hour < MAX_HOURS; ++hour) {
    const HourFigures& figure = figures.hours[static_cast<std::size_t>(hour)];
    out += hourRow(twoDigits(hour) + ":00～" + twoDigits(hour) + ":59", figure.posts, figure.res, figures.totalPosts);
    if (figures.topPosters) {
      // An hour without posts has no top posters, so one cell spans their five columns.
      if (figure.top.empty()) {
        out += "<td colspan=\"5\">書き込み無し</td>";
      } else {
        // Members tied for the most posts share one table row. Each column collects its values in
        // the same order, parted by line breaks, so the nth line of every cell belongs to the same
        // member.
        std::string ids, handles, posts, hourShares, allShares;
        for (const MemberFigures& top : figure.top) {
          // Decided once per member, before ids grows, and used for all five columns. An empty ids
          // marks the first member, which relies on printed IDs not being empty.
          const std::string gap = ids.empty() ? "" : "<br>";
          ids += gap + texts.ids[static_cast<std::size_t>(top.idNo)];
          handles += gap + texts.handles[static_cast<std::size_t>(top.idNo)];
          posts += gap + count(top.posts);
          // Post/T is the member's share of this hour's posts, Post/A on the next line the share
          // of all posts.
          hourShares += gap + decimals(percentOf(top.posts, figure.posts), 2);
          allShares += gap + decimals(percentOf(top.posts, figures.totalPosts), 2);
        }
        out += cell(ids) + cell(handles) + "<td class=\"n\">" + posts + "</td><td class=\"n\">" + hourShares +
               "</td><td class=\"n\">" + allShares + "</td>";
      }
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  for (const TimeBand& band : TIME_BANDS) {
    std::uint64_t posts = 0, res = 0;
    // Adds the band's hours from first to last, both included, going round past midnight. With 24
    // hours, a band from 22 to 3 adds 22, 23, 0, 1, 2 and 3. The test comes after the adding, so a
    // band of one hour works too; last must be a valid hour, or the loop wouldn't end.
    for (int hour = band.first;; hour = (hour + 1) % MAX_HOURS) {
      posts += figures.hours[static_cast<std::size_t>(hour)].posts;
      res += figures.hours[static_cast<std::size_t>(hour)].res;
      if (hour == band.last) break;
    }
    const std::string label =
        std::string(band.name) + " (" + std::to_string(band.first) + ":00～" + std::to_string(band.last) + ":59)";
    out += hourRow(label, posts, res, figures.totalPosts);
    // Time bands have no top posters; the blank cell keeps the row as wide as the headings.
    if (figures.topPosters) out += "<td colspan=\"5\"></td>";
    out += "</tr>\n";
  }
  return out + "</tfoot>\n</table>\n</div>\n</section>\n";
}

// What closes the ID table or a board's table.
struct MemberFooter {
  // Whether the rows begin with a rank cell; the foot then begins with a blank one.
  bool ranked;
  // The rank limit cut rows off: the Total line sums the rows listed.
  bool cut;
  // How many rows are listed, with the sums of their posts and replies in the next two fields.
  std::size_t rows;
  std::uint64_t rowPosts;
  std::uint64_t rowRes;
  // Everyone who wrote, listed or not.
  int members;
  // The totals of the whole table, which the shares in the foot divide by.
  std::uint64_t posts;
  std::uint64_t res;
  // The cells after the shares, for the columns that only the rows fill.
  const char* trailing;
};

// Ends the table's body and writes its foot: the Total line when rows were cut off (their sums and
// shares of the table's totals), then the All line (the members, the totals, and the shares of new
// threads and replies in all posts).
void appendMemberFooter(std::string& out, const MemberFooter& foot) {
  const std::string lead = foot.ranked ? "<td></td>" : "";
  const std::uint64_t totalNew = foot.posts - foot.res;
  out += "</tbody>\n<tfoot>\n";
  if (foot.cut) {
    // These shares divide by the table's total of the same column, as the rows above do, so they
    // show how much of each total the listed members account for.
    out += "<tr class=\"total\">" + lead + "<td>Total</td><td>" + std::to_string(foot.rows) + " 名</td>" +
           number(foot.rowPosts) + number(foot.rowPosts - foot.rowRes) + number(foot.rowRes) +
           share(percentOf(foot.rowPosts, foot.posts)) + share(percentOf(foot.rowPosts - foot.rowRes, totalNew)) +
           share(percentOf(foot.rowRes, foot.res)) + foot.trailing + "</tr>\n";
  }
  // The share of posts is left blank, as it would be the whole. The other two divide by all posts
  // here, not by their own columns: with 100 posts and 40 replies they are 60 of 100 and 40 of
  // 100.
  out += "<tr class=\"all\">" + lead + "<td>All</td><td>" + std::to_string(foot.members) + " 名</td>" +
         number(foot.posts) + number(totalNew) + number(foot.res) + "<td></td>" +
         share(percentOf(totalNew, foot.posts)) + share(percentOf(foot.res, foot.posts)) + foot.trailing + "</tr>\n";
  out += "</tfoot>\n";
}

std::string idSection(const PageFigures& figures, const MemberTexts& texts) {
  const IdTableFigures& ids = figures.ids;
  // A limit of 0 means that idTable listed everyone and gave no ranks, so the table has no rank
  // column either.
  const bool ranked = ids.limit != 0;
  const std::uint64_t totalNew = figures.totalPosts - figures.totalRes;
  std::string out = "<section id=\"ids\">\n<h2>ＩＤ別書き込み数</h2>\n";
  if (ranked) out += "<p>" + std::to_string(ids.limit) + "位以上</p>\n";
  out += "<table class=\"sortable ids\">\n";
  out += ranked ? headings({"Rank", "ID", "Handle", "Post", "New", "Res", "Post/A", "New/A", "Res/A", "Res/W"})
                : headings({"ID", "Handle", "Post", "New", "Res", "Post/A", "New/A", "Res/A", "Res/W"});
  out += "<tbody>\n";
  Row row{out};
  for (const MemberFigures& member : ids.rows) {
    memberRow(row, texts, member, ranked, static_cast<double>(figures.totalPosts), static_cast<double>(totalNew),
              static_cast<double>(figures.totalRes));
    // Res/W, the share of replies among the member's own posts. It is the one column after those
    // of memberRow, and the foot fills it with a blank cell.
    row.share(percentOf(member.res, member.posts), 1);
    out += "</tr>\n";
  }
  // idTable counts members beyond the limit too, so fewer rows than members means that some were
  // left out.
  const bool cut = ranked && static_cast<int>(ids.rows.size()) < ids.members;
  // The values are matched to the fields of MemberFooter by position, so a change in the order of
  // the fields must be made here and in appendBoardTable.
  appendMemberFooter(out, {ranked, cut, ids.rows.size(), ids.rowPosts, ids.rowRes, ids.members, figures.totalPosts,
                           figures.totalRes, "<td></td>"});
  return out + "</table>\n</section>\n";
}

std::string rankingSection(const PageFigures& figures, const MemberTexts& texts, const RankingFigures& ranking) {
  // The kind of post ranked by comes first after the handle and the other kind second, so one
  // function serves both rankings.
  const char* const key = ranking.byReplies ? "Res" : "New";
  const char* const other = ranking.byReplies ? "New" : "Res";
  const std::uint64_t keyTotal = ranking.byReplies ? figures.totalRes : figures.totalPosts - figures.totalRes;
  // The heading gives the length asked for; with ties at the end the table can hold more rows.
  std::string out = std::string("<section id=\"") + (ranking.byReplies ? "res-ranking" : "new-ranking") + "\">\n<h2>" +
                    (ranking.byReplies ? "レス数ランキング" : "新規書き込みランキング") + " ベスト" +
                    std::to_string(ranking.length) + "</h2>\n<table class=\"sortable ranking\">\n";
  // headings takes plain pointers, so the joined names are kept in strings that live until the
  // call is done.
  const std::string keyPost = std::string(key) + "/post";
  const std::string keyAll = std::string(key) + "/All";
  out += headings({"Rank", "ID", "Handle", key, other, "Post", keyPost.c_str(), keyAll.c_str()});
  out += "<tbody>\n";
  Row row{out};
  for (const MemberFigures& member : ranking.rows) {
    const std::uint64_t keyCount = ranking.byReplies ? member.res : member.posts - member.res;
    out += "<tr>";
    row.number(static_cast<std::uint64_t>(member.rank));
    memberCells(row, texts, member);
    row.number(keyCount);
    // Taking the ranked kind from the posts leaves the other kind either way. For 12 posts with 9
    // replies, the reply ranking shows 9 then 3, the ranking of new threads 3 then 9.
    row.number(member.posts - keyCount);
    row.number(member.posts);
    row.share(percentOf(keyCount, member.posts), 4);
    row.share(percentOf(keyCount, keyTotal), 4);
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n</section>\n";
}

std::string boardSection(const PageFigures& figures) {
  // Starts at 1 so that the division for the bars can never be by zero.
  std::uint64_t busiest = 1;
  for (const BoardFigures& board : figures.boards) busiest = std::max(busiest, board.posts);
  const std::uint64_t totalNew = figures.totalPosts - figures.totalRes;
  std::string out = "<section id=\"boards\">\n<h2>ボード別書き込み数</h2>\n<table class=\"sortable boards\">\n";
  out += headings({"No.", "Board Name", "Post", "New", "Res", "Post/A", "New/A", "Res/A", ""});
  out += "<tbody>\n";
  for (const BoardFigures& board : figures.boards) {
    // The last cell is a bar measured against the busiest board, not against all posts: with 200
    // posts on the busiest board, one with 50 gets 0.25.
    out += "<tr>" + number(static_cast<std::uint64_t>(board.number)) + cell(logText(board.name)) + number(board.posts) +
           number(board.posts - board.res) + number(board.res) + share(percentOf(board.posts, figures.totalPosts)) +
           share(percentOf(board.posts - board.res, totalNew)) + share(percentOf(board.res, figures.totalRes)) +
           cell(shareBar(static_cast<double>(board.posts) / static_cast<double>(busiest))) + "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n<tr class=\"all\"><td>All</td><td>" + std::to_string(figures.boards.size()) +
         " ボード</td>" + number(figures.totalPosts) + number(totalNew) + number(figures.totalRes) +
         "<td colspan=\"4\"></td></tr>\n";
  return out + "</tfoot>\n</table>\n</section>\n";
}

// Appends straight to the page instead of returning a string, since these tables can be very long.
// Each one is folded under a line with the board's number, name and posts.
void appendBoardTable(std::string& out, const MemberTexts& texts, const BoardTableFigures& table) {
  const BoardFigures& board = table.board;
  // The counts in table.board are the table's own, set by addBoardTables, so the shares agree with
  // the rows even where boardSection shows other counts for the board.
  const std::uint64_t boardNew = board.posts - board.res;
  out += "<details>\n<summary>&lt;" + twoDigits(board.number) + "&gt; " + logText(board.name) + " (" +
         count(board.posts) + ")</summary>\n<table class=\"sortable board-ids\" data-board=\"" +
         std::to_string(board.number) + "\">\n";
  out += table.ranked ? headings({"No.", "ID", "Handle", "Post", "New", "Res", "Post/B", "New/B", "Res/B"})
                      : headings({"ID", "Handle", "Post", "New", "Res", "Post/B", "New/B", "Res/B"});
  out += "<tbody>\n";
  Row row{out};
  for (const MemberFigures& member : table.rows) {
    memberRow(row, texts, member, table.ranked, static_cast<double>(board.posts), static_cast<double>(boardNew),
              static_cast<double>(board.res));
    out += "</tr>\n";
  }
  // The shares are the last columns here, so the foot has nothing to add after them.
  appendMemberFooter(out, {table.ranked, table.cut, table.rows.size(), table.rowPosts, table.rowRes, table.members,
                           board.posts, board.res, ""});
  out += "</table>\n</details>\n";
}

}  // namespace

std::string htmlPage(const PageFigures& figures) {
  const std::string period = date(figures.periodStart) + " ～ " + date(figures.periodEnd);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>書き込み集計 " +
      period + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n<header>\n<h1>書き込み集計 " + period +
      "</h1>\n" + summary(figures) + "</header>\n<main>\n";
  out += daySection(figures);
  // Made here once for all the sections below; the header and the day section need no member
  // texts.
  const MemberTexts texts = memberTexts(figures);
  out += hourSection(figures, texts);
  out += idSection(figures, texts);
  for (const RankingFigures& ranking : figures.rankings) out += rankingSection(figures, texts, ranking);
  out += boardSection(figures);
  // The flag decides, not the number of tables, so the heading appears even when no board gave a
  // table.
  if (figures.boardTablesShown) {
    out += "<section id=\"board-tables\">\n<h2>ボード別集計結果</h2>\n";
    for (const BoardTableFigures& table : figures.boardTables) appendBoardTable(out, texts, table);
    out += "</section>\n";
  }
  out += "</main>\n<script>";
  // The script looks up the headings once, as it runs, so it has to stand after the tables.
  out += SORT_SCRIPT;
  out += "</script>\n</body>\n</html>\n";
  return out;
}
