// The stages of a run with a page, and reading the tables of a page and a report.
#include "page_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "boardreport/board_pass.h"
#include "htmlreport/html_page.h"
#include "platform/cp932_utf8.h"
#include "platform/dos_text_reader.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "report/main_report.h"
#include "report/report_fixture.h"
#include "support/test_support.h"
#include "tally/log_scanner.h"

// Runs the program's stages in one process on a log, then reads the resulting page and report back
// as rows of strings that tests can compare. The run goes from scan to ranking order to main
// report, and the page's figures are collected alongside, with the per-board tables added last.
// The log and report stay open until the board pass, which takes both, is over. On the page side,
// pageRows picks tables by a word in their tag and decodes each cell. On the report side,
// utf8ReportLines gives the lines and reportRow cuts one line into the same kind of cells.
PageRun runWithPage(const std::string& logPath, const Settings& profile, bool readEveryBoard) {
  auto settings = std::make_unique<Settings>(profile);
  DosTextReader log;
  EXPECT_TRUE(dosOpen(log, logPath));
  TempDir dir;
  ReportFile report;
  EXPECT_TRUE(reportCreate(report, dir / "MSG.RNK"));
  CapturedConsole dropped;
  ScannedLog scanned = scanLog(log, tallyTablesFor(tallyShapeFor(*settings, true)), *settings, dropped.console());
  EXPECT_TRUE(scanned.outcome.ok());
  std::unique_ptr<TallyTables> tables = std::move(scanned.tally);
  // Marks every board before the board pass, so that its tables come from the pass's recounts.
  if (readEveryBoard) tables->boardRecounts.needsRescan.fill(1);
  const RankOrder idOrder = sortByPosts(*tables, settings->id.sort != 0, *settings, dropped.console());
  EXPECT_TRUE(writeMainReport(report, *settings, *tables, idOrder, dropped.console()).ok());
  PageFigures figures = runFigures(*tables, *settings);
  // Under other settings the pass is skipped and the figures get no per-board tables.
  if (settings->board.calc != 0 && settings->env.easy == 0) {
    const BoardPassResult pass = boardByBoardPass(log, report, *settings, *tables, dropped.console());
    EXPECT_TRUE(pass.outcome.ok());
    addBoardTables(figures, *tables, pass.recounted, pass.learned, *settings);
  }
  // Closed before the file is read back. The returned value is built before dir is destroyed, so
  // the report can still be read there.
  EXPECT_TRUE(reportClose(report));
  dosClose(log);
  return {readFile(dir / "MSG.RNK"), htmlPage(figures)};
}

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text of a cell's HTML.
std::string cellText(const std::string& html) {
  std::string text;
  // Line breaks are kept as newlines, because a cell may list several posters one under another.
  // Tags go before references are decoded, so a handle written as &lt;b&gt; comes out as <b> and
  // isn't dropped as a tag.
  for (std::size_t i = 0; i < html.size();) {
    if (html.compare(i, 4, "<br>") == 0) {
      text += '\n';
      i += 4;
    } else if (html[i] == '<') {
      i = html.find('>', i) + 1;
    } else {
      text += html[i++];
    }
  }
  // The ampersand comes last: &amp;lt; must end as the text &lt; and not as <.
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    for (std::size_t at; (at = text.find(reference)) != std::string::npos;)
      text.replace(at, std::strlen(reference), character);
  }
  return trimmed(text);
}

// The tag holds word on its own: after a blank or a quote, before a blank, a quote or its end.
bool holdsWord(const std::string& tag, const std::string& word) {
  // Whole words only: "ids" must not pick a table of class "board-ids", where a hyphen stands
  // before it.
  for (std::size_t at = tag.find(word); at != std::string::npos; at = tag.find(word, at + 1)) {
    const char before = tag[at - 1];
    const char after = tag[at + word.size()];
    if ((before == ' ' || before == '"') && (after == ' ' || after == '"' || after == '>')) return true;
  }
  return false;
}

}  // namespace

// Rows of all matching tables are joined in page order, so a caller who wants one of several must
// pass only that stretch of the page.
std::vector<std::vector<std::string>> pageRows(const std::string& page, const std::string& marker,
                                               const std::string& part) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t table = page.find("<table"); table != std::string::npos; table = page.find("<table", table + 1)) {
    const std::size_t tagEnd = page.find('>', table);
    if (!holdsWord(page.substr(table, tagEnd - table + 1), marker)) continue;
    const std::size_t tableEnd = page.find("</table>", table);
    const std::size_t partStart = page.find("<" + part + ">", table);
    // A part found beyond this table's end belongs to a later table.
    if (partStart == std::string::npos || partStart > tableEnd) continue;
    const std::size_t partEnd = page.find("</" + part + ">", partStart);
    for (std::size_t row = page.find("<tr", partStart); row < partEnd; row = page.find("<tr", row + 1)) {
      const std::size_t rowEnd = page.find("</tr>", row);
      std::vector<std::string> cells;
      for (std::size_t cell = page.find("<t", row + 3); cell < rowEnd; cell = page.find("<t", cell + 1)) {
        if (page.compare(cell, 3, "<td") != 0 && page.compare(cell, 3, "<th") != 0) continue;
        const std::size_t open = page.find('>', cell) + 1;
        const std::size_t close = page.find(page.compare(cell, 3, "<td") == 0 ? "</td>" : "</th>", open);
        cells.push_back(cellText(page.substr(open, close - open)));
        // Goes on from the cell's end, so tags inside a cell are never taken for cells.
        cell = close;
      }
      rows.push_back(cells);
      row = rowEnd;
    }
  }
  return rows;
}

// Reads from both ends, because the text in the middle may itself hold blanks. With leading 2 and
// numbers 3, "1 ABC001 a b 5 3 2" gives 1, ABC001, "a b", 5, 3, 2.
std::vector<std::string> reportRow(const std::string& utf8Line, int leading, int numbers) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (int i = 0; i < leading; ++i) {
    const std::size_t start = utf8Line.find_first_not_of(' ', at);
    at = std::min(utf8Line.find(' ', start), utf8Line.size());
    fields.push_back(utf8Line.substr(start, at - start));
  }
  std::vector<std::string> tail;
  std::size_t end = utf8Line.find_last_not_of(' ') + 1;
  for (int i = 0; i < numbers; ++i) {
    const std::size_t start = utf8Line.find_last_of(' ', end - 1) + 1;
    tail.insert(tail.begin(), utf8Line.substr(start, end - start));
    end = utf8Line.find_last_not_of(' ', start - 1) + 1;
  }
  // An empty middle still yields a cell, so the columns keep their places: "3 5 2" with leading 1
  // and numbers 2 gives 3, "", 5, 2.
  fields.push_back(end > at ? trimmed(utf8Line.substr(at, end - at)) : "");
  fields.insert(fields.end(), tail.begin(), tail.end());
  return fields;
}

std::vector<std::string> utf8ReportLines(const std::string& cp932Report) {
  std::vector<std::string> lines = reportLines(cp932Report);
  for (std::string& line : lines) line = cp932ToUtf8(line);
  return lines;
}
