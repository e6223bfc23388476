// The page's figures against the report's: both are read back, and every count and share of the ID
// table, the rankings, the board table, the hourly table, the top posters and the per-board tables
// must agree, over generated logs (hostile ones included) and the settings that shape the tables.
#include "htmlreport/page_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_run.h"
#include "support/test_support.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

bool isSeparator(const std::string& line) { return line.starts_with("---"); }

// The rows of the report table under the first line that begins with title (at or after from):
// the lines between the separator under its header and the next separator.
Rows reportTable(const std::vector<std::string>& lines, const std::string& title, int leading, int numbers,
                 std::size_t from = 0) {
  std::size_t at = from;
  while (at < lines.size() && !lines[at].starts_with(title)) ++at;
  while (at < lines.size() && !isSeparator(lines[at])) ++at;
  Rows rows;
  for (++at; at < lines.size() && !isSeparator(lines[at]); ++at) rows.push_back(reportRow(lines[at], leading, numbers));
  return rows;
}

// The line after the separator that closes the table under title: its Total line when it has one.
std::string lineAfterTable(const std::vector<std::string>& lines, const std::string& title, std::size_t from = 0) {
  std::size_t at = from;
  while (at < lines.size() && !lines[at].starts_with(title)) ++at;
  int separators = 0;
  while (at < lines.size() && separators < 2) separators += isSeparator(lines[at++]) ? 1 : 0;
  return at < lines.size() ? lines[at] : "";
}

// The page's hourly rows as the report's: the hour and the six figures.
Rows pageHours(const std::string& page) {
  Rows hours;
  for (const auto& row : pageRows(page, "hourly")) {
    hours.push_back({std::to_string(std::stoi(row[0]))});
    hours.back().insert(hours.back().end(), row.begin() + 1, row.begin() + 7);
  }
  return hours;
}

Rows reportHours(const std::vector<std::string>& lines) {
  Rows hours;
  for (auto row : reportTable(lines, "■時間別書き込み数", 3, 6)) {
    row.erase(row.begin() + 1, row.begin() + 4);
    hours.push_back(row);
  }
  return hours;
}

// The band rows' six figures, from the report's three lines after the hourly table.
Rows reportBands(const std::vector<std::string>& lines) {
  std::size_t at = 0;
  while (!lines[at].starts_with("■時間別書き込み数")) ++at;
  int separators = 0;
  while (separators < 2) separators += isSeparator(lines[at++]) ? 1 : 0;
  Rows bands;
  for (int band = 0; band < 3; ++band, ++at) {
    const std::string figures = lines[at].substr(0, lines[at].find(" ("));
    std::vector<std::string> row = reportRow(figures, 2, 6);
    bands.push_back(std::vector<std::string>(row.end() - 6, row.end()));
  }
  return bands;
}

Rows pageBands(const std::string& page) {
  Rows bands;
  for (const auto& row : pageRows(page, "hourly", "tfoot"))
    bands.push_back(std::vector<std::string>(row.begin() + 1, row.begin() + 7));
  return bands;
}

// The top posters of every hour, one row per poster: hour, ID, handle, posts, Post/T, Post/A.
Rows reportTopPosters(const std::vector<std::string>& lines) {
  std::size_t at = 0;
  while (at < lines.size() && !lines[at].starts_with("■時間帯別最多書き込み者")) ++at;
  while (at < lines.size() && !isSeparator(lines[at])) ++at;
  Rows posters;
  std::string hour;
  for (++at; at < lines.size() && (lines[at].starts_with(" ") || (lines[at].size() > 2 && lines[at][2] == ':')); ++at) {
    const std::string& line = lines[at];
    if (!line.starts_with(" ")) {
      hour = std::to_string(std::stoi(line.substr(0, 2)));
      if (line.find("書き込み無し") != std::string::npos) continue;
      std::vector<std::string> row = reportRow(line, 2, 3);
      row[0] = hour;
      posters.push_back(row);
    } else {
      std::vector<std::string> row = reportRow(line, 1, 3);
      row.insert(row.begin(), hour);
      posters.push_back(row);
    }
  }
  return posters;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

Rows pageTopPosters(const std::string& page) {
  Rows posters;
  for (const auto& row : pageRows(page, "hourly")) {
    if (row.size() < 12 || row[7] == "書き込み無し") continue;
    const std::string hour = std::to_string(std::stoi(row[0]));
    const std::vector<std::vector<std::string>> columns = {lines(row[7]), lines(row[8]), lines(row[9]), lines(row[10]),
                                                           lines(row[11])};
    for (std::size_t i = 0; i < columns[0].size(); ++i) {
      posters.push_back({hour, columns[0][i], columns[1][i], columns[2][i], columns[3][i], columns[4][i]});
    }
  }
  return posters;
}

void dropLastCell(Rows& rows) {
  for (auto& row : rows) row.pop_back();
}

// Every table of the page against the report's, for one run.
void expectSameFigures(const PageRun& run, const Settings& settings, const std::string& label) {
  const std::vector<std::string> report = utf8ReportLines(run.report);
  const bool ranked = settings.id.rank != 0;
  EXPECT_EQ(pageRows(run.page, "ids"), reportTable(report, "■ＩＤ別書き込み数", ranked ? 2 : 1, 7)) << label;
  // The ID table's Total line, when the limit cut rows off, and its All line.
  const Rows idFoot = pageRows(run.page, "ids", "tfoot");
  const std::string total = lineAfterTable(report, "■ＩＤ別書き込み数");
  if (total.find("Total") != std::string::npos) {
    ASSERT_EQ(idFoot.size(), 2u) << label;
    const std::vector<std::string> reportTotal = reportRow(total, 1, 6);
    EXPECT_EQ(std::vector<std::string>(idFoot[0].begin() + 3, idFoot[0].end() - 1),
              std::vector<std::string>(reportTotal.end() - 6, reportTotal.end()))
        << label;
  } else {
    EXPECT_EQ(idFoot.size(), 1u) << label;
  }
  for (const char* title : {"■新規書き込みランキング", "■レス数ランキング"}) {
    const std::string marker = std::string(title) == "■レス数ランキング" ? "res-ranking" : "new-ranking";
    const std::size_t section = run.page.find("<section id=\"" + marker + "\"");
    ASSERT_EQ(section != std::string::npos, run.report.find(toCp932(title)) != std::string::npos) << label << title;
    if (section == std::string::npos) continue;
    const Rows all = pageRows(run.page.substr(section, run.page.find("</section>", section) - section), "ranking");
    EXPECT_EQ(all, reportTable(report, title, 2, 5)) << label << title;
  }
  Rows boards = pageRows(run.page, "boards");
  dropLastCell(boards);
  EXPECT_EQ(boards, reportTable(report, "■ボード別書き込み数", 1, 6)) << label;
  EXPECT_EQ(pageHours(run.page), reportHours(report)) << label;
  EXPECT_EQ(pageBands(run.page), reportBands(report)) << label;
  EXPECT_EQ(pageTopPosters(run.page), reportTopPosters(report)) << label;

  // Per board, in board order.
  std::size_t searchFrom = 0;
  for (const auto& boardRow : pageRows(run.page, "boards")) {
    const int number = std::stoi(boardRow[0]);
    char heading[8];
    std::snprintf(heading, sizeof heading, "<%02d>", number);
    const bool inReport = settings.board.calc != 0 && settings.env.easy == 0 &&
                          settings.boardEnabled[static_cast<std::size_t>(number - 1)] != 0;
    const std::string marker = "data-board=\"" + std::to_string(number) + "\"";
    ASSERT_EQ(!pageRows(run.page, marker, "thead").empty(), inReport) << label << " board " << number;
    if (!inReport) continue;
    std::size_t at = searchFrom;
    while (at < report.size() && !report[at].starts_with(heading)) ++at;
    ASSERT_LT(at, report.size()) << label << " board " << number;
    searchFrom = at + 1;
    EXPECT_EQ(pageRows(run.page, marker), reportTable(report, heading, settings.board.rank != 0 ? 2 : 1, 6, at))
        << label << " board " << number;
    const bool cut = lineAfterTable(report, heading, at).find("Total") != std::string::npos;
    EXPECT_EQ(pageRows(run.page, marker, "tfoot").size(), cut ? 2u : 1u) << label << " board " << number;
  }
}

// The demo profile's settings: ranks cut after ten places, both rankings, top posters, sorted
// per-board tables cut after five.
Settings demoSettings() {
  Settings settings;
  settings.periodStart = {1996, 4, 1, 0, 0, 0};
  settings.periodEnd = {1996, 4, 30, 23, 59, 59};
  settings.env.idNam = "ZRV";
  settings.env.id000 = 5;
  settings.id.sort = 1;
  settings.id.rank = 10;
  settings.id.newRank = 5;
  settings.id.resRank = 5;
  settings.idHour.calc = 1;
  settings.board.sort = 1;
  settings.board.rankUpper = 5;
  return settings;
}

TEST(PageFigures, TheSampleLogsPageHoldsTheReportsFigures) {
  const PageRun run = runWithPage(std::string(TLZ_SOURCE_DIR) + "/examples/MSG.LOG", demoSettings());
  // The tables are there at all: ten ranks (ties listed whole), six boards, 24 hours.
  EXPECT_GE(pageRows(run.page, "ids").size(), 10u);
  EXPECT_EQ(pageRows(run.page, "boards").size(), 6u);
  EXPECT_EQ(pageRows(run.page, "hourly").size(), 24u);
  EXPECT_EQ(pageRows(run.page, "board-ids", "thead").size(), 6u);
  EXPECT_GE(pageRows(run.page, "ranking").size(), 10u);
  EXPECT_GE(pageTopPosters(run.page).size(), 20u);
  expectSameFigures(run, demoSettings(), "sample");
}

// The settings that shape the tables, varied with the seed.
Settings variedSettings(int seed) {
  Settings settings = demoSettings();
  settings.id.sort = static_cast<std::int16_t>(seed % 2);
  settings.id.rank = static_cast<std::int16_t>(seed % 3 == 0 ? 0 : 3 + seed);
  settings.id.newRank = static_cast<std::int16_t>(seed % 4 == 0 ? 0 : seed);
  settings.id.resRank = static_cast<std::int16_t>(seed % 5 == 0 ? 0 : 2 * seed);
  settings.idHour.calc = static_cast<std::int16_t>(seed % 2 == 0);
  settings.env.pass42 = static_cast<std::int16_t>(seed % 3 != 1);
  settings.board.sort = static_cast<std::int16_t>(seed % 3 != 2);
  settings.board.rank = static_cast<std::int16_t>(seed % 4 != 3);
  settings.board.rankUpper = static_cast<std::int16_t>(seed % 2 == 0 ? 3 : 32767);
  settings.board.calc = static_cast<std::int16_t>(seed != 5);
  settings.boardEnabled[static_cast<std::size_t>(seed % 6)] = 0;
  if (seed % 2 == 1) settings.periodEnd = {1996, 4, 20, 12, 0, 0};
  return settings;
}

TEST(PageFigures, GeneratedLogsPagesHoldTheReportsFigures) {
  const std::vector<std::vector<std::string>> kinds = {
      {},
      {"--header-subjects", "5", "--header-bodies", "5", "--no-time", "3", "--no-subject", "3", "--bad-time", "3",
       "--long-fields", "5", "--guests", "10"},
  };
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    for (int seed = 1; seed <= 6; ++seed) {
      TempDir dir;
      std::vector<std::string> options = {"--messages", "1500", "--boards", "8",
                                          "--ids",      "60",   "--seed",   std::to_string(seed)};
      options.insert(options.end(), kinds[kind].begin(), kinds[kind].end());
      const std::string log = makeLogFile(dir, options);
      const Settings settings = variedSettings(seed);
      const std::string label = "kind " + std::to_string(kind) + ", seed " + std::to_string(seed);
      expectSameFigures(runWithPage(log, settings), settings, label);
      // Every board read from the log: the stage's own recounts make the per-board tables.
      if (kind == 1) expectSameFigures(runWithPage(log, settings, true), settings, label + ", boards read again");
    }
  }
}

// The day chart's bars hold every counted message but those on no day of the calendar, which the
// page names apart; the bars are the period's days.
TEST(PageFigures, DailyCountsAddUpToTheTotal) {
  TempDir dir;
  const std::string log = makeLogFile(dir, {"--messages", "2000", "--boards", "5", "--seed", "3"});
  for (const bool wholeMonth : {true, false}) {
    Settings settings = demoSettings();
    if (!wholeMonth) settings.periodStart = {1996, 4, 11, 0, 0, 0};
    const PageRun run = runWithPage(log, settings);
    std::uint64_t sum = 0;
    std::size_t bars = 0;
    for (std::size_t at = run.page.find("class=\"day-bar\""); at != std::string::npos;
         at = run.page.find("class=\"day-bar\"", at + 1)) {
      const std::size_t posts = run.page.find("data-posts=\"", at) + 12;
      sum += std::stoull(run.page.substr(posts));
      ++bars;
    }
    EXPECT_EQ(bars, wholeMonth ? 30u : 20u);
    const Rows all = pageRows(run.page, "ids", "tfoot");
    EXPECT_EQ(std::to_string(sum), all.back()[settings.id.rank != 0 ? 3 : 2]);
  }
}

}  // namespace
