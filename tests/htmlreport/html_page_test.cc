// The page as a document: its charts, escaping and conversion of the log's texts, boards without
// posts or names, and what a checker of HTML says of it.
#include "htmlreport/html_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "page_run.h"
#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string message(const std::string& id, const std::string& handle, const std::string& stamp, int board,
                    const std::string& boardName, const std::string& subject) {
  return "Message  #1 is from: " + id + " " + handle + "\r\nTime: " + stamp + " Section " + std::to_string(board) +
         ": " + boardName + "\r\nSubj: " + subject + "\r\nbody\r\n";
}

Settings aprilSettings() {
  Settings settings;
  settings.periodStart = {1996, 4, 1, 0, 0, 0};
  settings.periodEnd = {1996, 4, 30, 23, 59, 59};
  settings.idHour.calc = 1;
  settings.id.newRank = 3;
  return settings;
}

PageRun runOn(const std::string& log, const Settings& settings) {
  TempDir dir;
  writeFile(dir / "MSG.LOG", log);
  return runWithPage(dir / "MSG.LOG", settings);
}

TEST(HtmlPage, ChartsHoldAnHourBarForEachHourAndADayBarForEachDay) {
  const PageRun run = runOn(message("ABC001", "a", "96/04/02 10:00:00", 1, "b", "x"), aprilSettings());
  EXPECT_EQ(occurrences(run.page, "class=\"hour-bar\""), 24u);
  EXPECT_EQ(occurrences(run.page, "class=\"day-bar\""), 30u);
  EXPECT_NE(run.page.find("data-date=\"1996-04-02\" data-posts=\"1\" data-res=\"0\""), std::string::npos);
  EXPECT_NE(run.page.find("data-hour=\"10\" data-posts=\"1\""), std::string::npos);
  // Self-contained: nothing is fetched.
  EXPECT_EQ(run.page.find("src="), std::string::npos);
  EXPECT_EQ(run.page.find("href="), std::string::npos);
  EXPECT_EQ(run.page.find("<link"), std::string::npos);
}

// A long period is charted from its first to its last day with posts.
TEST(HtmlPage, ALongPeriodIsChartedOverTheDaysWithPosts) {
  Settings settings = aprilSettings();
  settings.periodStart = {1980, 1, 1, 0, 0, 0};
  settings.periodEnd = {2010, 1, 31, 23, 59, 59};
  const PageRun run = runOn(message("ABC001", "a", "96/04/02 10:00:00", 1, "b", "x") +
                                message("ABC001", "a", "96/05/01 10:00:00", 1, "b", "x"),
                            settings);
  EXPECT_EQ(occurrences(run.page, "class=\"day-bar\""), 30u);
  EXPECT_NE(run.page.find("data-date=\"1996-04-02\""), std::string::npos);
  EXPECT_NE(run.page.find("data-date=\"1996-05-01\""), std::string::npos);
}

TEST(HtmlPage, TextsFromTheLogAreEscaped) {
  const std::string handle = "<b>&\"'x";
  const std::string boardName = "a<i>&\"'b";
  const PageRun run = runOn(message("ABC001", handle, "96/04/02 10:00:00", 1, boardName, "x"), aprilSettings());
  EXPECT_EQ(run.page.find("<b>"), std::string::npos);
  EXPECT_EQ(run.page.find("<i>"), std::string::npos);
  EXPECT_NE(run.page.find("&lt;b&gt;&amp;&quot;&#39;x"), std::string::npos);
  EXPECT_NE(run.page.find("a&lt;i&gt;&amp;&quot;&#39;b"), std::string::npos);
  // In the ID table, the ranking, the board table, the top posters and the board's own table.
  EXPECT_EQ(occurrences(run.page, "&lt;b&gt;&amp;&quot;&#39;x"), 4u);
  EXPECT_EQ(occurrences(run.page, "a&lt;i&gt;&amp;&quot;&#39;b"), 2u);
}

TEST(HtmlPage, BytesThatAreNoCp932CharacterShowAsReplacements) {
  const PageRun run = runOn(message("ABC001",
                                    "\x83\x6e\xa0"
                                    "x\x81",
                                    "96/04/02 10:00:00", 1,
                                    "\xfd"
                                    "board",
                                    "x"),
                            aprilSettings());
  EXPECT_NE(run.page.find("ハ\uFFFDx\uFFFD"), std::string::npos);
  EXPECT_NE(run.page.find("\uFFFDboard"), std::string::npos);
}

// A board of the board set without posts has no row and no table; a board whose name is empty has
// both, with an empty name.
TEST(HtmlPage, BoardsWithoutPostsOrWithoutAName) {
  Settings settings = aprilSettings();
  const PageRun run =
      runOn("Message  #1 is from: ABC001 a\r\nTime: 96/04/02 10:00:00 Section 3:\r\nSubj: x\r\n", settings);
  const auto boards = pageRows(run.page, "boards");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0][0], "3");
  EXPECT_EQ(boards[0][1], "");
  EXPECT_EQ(pageRows(run.page, "board-ids", "thead").size(), 1u);
  EXPECT_NE(run.page.find("<summary>&lt;03&gt;  (1)</summary>"), std::string::npos);
  EXPECT_EQ(run.page.find("data-board=\"1\""), std::string::npos);
}

// The page is well-formed HTML by Debian's checker (tidy), when it is installed.
TEST(HtmlPage, TidyFindsNoErrors) {
  if (std::system("tidy -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
  TempDir dir;
  const std::string log =
      makeLogFile(dir, {"--messages", "600", "--boards", "6", "--long-fields", "10", "--seed", "4"});
  Settings settings = aprilSettings();
  settings.id.rank = 5;
  settings.id.resRank = 4;
  settings.board.sort = 1;
  writeFile(dir / "page.html", runWithPage(log, settings).page);
  const std::string command = "tidy -errors -quiet -utf8 " + (dir / "page.html") + " >" + (dir / "tidy.txt") + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << readFile(dir / "tidy.txt");
}

}  // namespace
