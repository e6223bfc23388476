// The scan over a whole log: what it counts where, the records it opens, its console texts.
#include "tally/log_scanner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

#include "platform/cp932.h"
#include "support/test_support.h"

namespace {

// The number defaults to 1, so the records of a log here share one message number unless a test
// passes another.
std::string header(const std::string& id, const std::string& handle, int number = 1) {
  return "Message  #" + std::to_string(number) + " is from: " + id + " " + handle + "\r\n";
}
std::string timeLine(const std::string& stamp, int board, const std::string& name) {
  return "Time: " + stamp + " Section " + std::to_string(board) + ": " + name + "\r\n";
}
std::string subject(const std::string& text) { return "Subj: " + text + "\r\n"; }
// A whole message is four lines: header, Time, subject and one body line. The tests that build
// logs from it expect lineCount to rise by four for each message, counted or not.
std::string message(const std::string& id, const std::string& stamp, int board, const std::string& subj) {
  return header(id, "ハンドル"_sj) + timeLine(stamp, board, "ボード"_sj) + subject(subj) + "本文です。\r\n"_sj;
}

// No line end follows the last word: the progress dots are written straight after it, and
// closingText() then starts on that same line.
const std::string INIT_TEXT = "変数初期化中...... 終了.\n集計中."_sj;

// The memory figure is 0 because Scan::run() passes the output through maskMemory() before a test
// compares it. maxId is the printed form of the highest ID, not its index.
std::string closingText(unsigned long lines, const std::string& maxId) {
  return "終了。\n全 "_sj + std::to_string(lines) + " 行, 最大ID番号 "_sj + maxId + ".\nAvailable memory 0 bytes.\n";
}

// Runs one scan and keeps what it gave. A test changes settings first, then calls run(), then
// reads tables, outcome and the two console texts; tables is null until run() has got through the
// scan.
struct Scan {
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  std::unique_ptr<TallyTables> tables;
  StageOutcome outcome;
  std::string out, err;

  // The logs use IDs such as ABC001, which map to a number only with this prefix set.
  Scan() { settings->env.idNam = "ABC"; }

  // The shape of the tables is taken from settings here, so a setting changed after this call has
  // no effect on the tally. An ASSERT that fails inside leaves only run(), not the test that
  // called it.
  void run(const std::string& log) {
    TempDir dir;
    writeFile(dir / "MSG.LOG", log);
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
    CapturedConsole console;
    ScannedLog scanned = scanLog(reader, tallyTablesFor(tallyShapeFor(*settings, false)), *settings, console.console());
    dosClose(reader);
    outcome = scanned.outcome;
    // scanLog() took ownership of the tables it was given and hands them back in its result, so
    // they are moved out before that result goes.
    tables = std::move(scanned.tally);
    out = maskMemory(console.out());
    err = console.err();
  }
};

TEST(LogScanner, CountsByIdBoardAndHour) {
  Scan scan;
  // Without this idHourPosts is empty, and the row lookups below would index past its end.
  scan.settings->idHour.calc = 1;
  scan.run(message("ABC001", "96/05/12 23:45:10", 3, "はじめまして"_sj) +
           message("ABC002", "96/05/12 23:50:00", 3, "Re: はじめまして"_sj) +
           message("ABC001", "96/05/13 08:00:00", 7, "Re: 音楽"_sj) +
           message("SYSOP", "96/05/13 08:10:00", 7, "お知らせ"_sj) + message("ABC001", "96/05/14 00:00:00", 3, "x"));
  const TallyTables& t = *scan.tables;
  ASSERT_TRUE(scan.outcome.ok());
  EXPECT_EQ(t.totalPosts, 5u);
  EXPECT_EQ(t.totalRes, 2u);
  // ABC001 wrote the first, third and fifth messages, and only the third is a reply. SYSOP has no
  // number and counts under index 0.
  EXPECT_EQ(t.idPosts[1], 3u);
  EXPECT_EQ(t.idRes[1], 1u);
  EXPECT_EQ(t.idPosts[2], 1u);
  EXPECT_EQ(t.idRes[2], 1u);
  EXPECT_EQ(t.idPosts[0], 1u);
  // Boards are indexed from 0, so board 3 is index 2: the first, second and fifth messages, of
  // which the second is a reply.
  EXPECT_EQ(t.boardPosts[2], 3u);
  EXPECT_EQ(t.boardRes[2], 1u);
  EXPECT_EQ(t.boardPosts[6], 2u);
  EXPECT_EQ(t.boardRes[6], 1u);
  EXPECT_EQ(t.hourPosts[23], 2u);
  EXPECT_EQ(t.hourRes[23], 1u);
  EXPECT_EQ(t.hourPosts[8], 2u);
  EXPECT_EQ(t.hourRes[8], 1u);
  EXPECT_EQ(t.hourPosts[0], 1u);
  EXPECT_EQ(t.idHourPosts[1][23], 1u);
  EXPECT_EQ(t.idHourPosts[1][8], 1u);
  EXPECT_EQ(t.idHourPosts[1][0], 1u);
  EXPECT_EQ(t.idHourPosts[0][8], 1u);
  // The whole row is summed, so a post of ABC002 counted under a wrong hour as well as the right
  // one would show.
  EXPECT_EQ(std::accumulate(t.idHourPosts[2].begin(), t.idHourPosts[2].end(), 0u), 1u);
  EXPECT_EQ(t.maxIdNo, 2);
  EXPECT_EQ(t.lineCount, 20u);
  EXPECT_EQ(t.idHandle[1], "ハンドル"_sj);
  EXPECT_FALSE(t.idHandle[3].has_value());
  EXPECT_EQ(t.boardName[2], "ボード"_sj);
  EXPECT_FALSE(t.boardName[0].has_value());
}

// The scan adds the posts per ID and hour, and the counts kept per board, a block of messages at a
// time: a log of several blocks, and a last block not full, count each message once.
TEST(LogScanner, CountsPerIdHourAndBoardOverSeveralBlocks) {
  // 10007 is prime, so whatever size from 2 to 10006 a block has, the last one is not full.
  constexpr int MESSAGES = 10007;
  // 3 and 7 share no factor, so each ID meets each board within 21 messages.
  constexpr int IDS = 3, BOARDS = 7;
  std::array<std::array<std::uint32_t, MAX_HOURS>, IDS + 1> expectedIdHour{};
  std::array<std::array<BoardIdCounts, IDS + 1>, BOARDS> expectedKept{};
  std::string log;
  for (int i = 0; i < MESSAGES; ++i) {
    const int id = 1 + i % IDS;
    // The hour moves on after every three messages, so each ID posts in each hour. For i = 75 the
    // ID is 1, the hour 25 % 24 = 1, the board 1 + 5 = 6, and 75 % 5 = 0 makes it a reply.
    const int hour = i / IDS % MAX_HOURS;
    const int board = 1 + i % BOARDS;
    const bool reply = i % 5 < 2;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "96/05/12 %02d:%02d:00", hour, i % 60);
    log += message("ABC00" + std::to_string(id), stamp, board, reply ? "Re: x" : "x");
    ++expectedIdHour[static_cast<std::size_t>(id)][static_cast<std::size_t>(hour)];
    // Boards come first here, from 0, while the IDs keep their own number. A reply raises both
    // posts and res, since res counts a part of the posts.
    BoardIdCounts& kept = expectedKept[static_cast<std::size_t>(board - 1)][static_cast<std::size_t>(id)];
    ++kept.posts;
    if (reply) ++kept.res;
  }
  Scan scan;
  scan.settings->idHour.calc = 1;
  scan.run(log);
  ASSERT_TRUE(scan.outcome.ok());
  const TallyTables& t = *scan.tables;
  ASSERT_EQ(t.totalPosts, std::uint64_t{MESSAGES});
  // An assertion rather than an expectation: the loops below index these rows.
  ASSERT_EQ(t.idHourPosts.size(), std::size_t{MAX_IDS});
  // Starts at 0 though no message is from SYSOP: the expected counts there stay zero, which shows
  // that nothing is counted under the wrong ID.
  for (std::size_t id = 0; id <= IDS; ++id) {
    for (std::size_t hour = 0; hour < MAX_HOURS; ++hour) {
      EXPECT_EQ(t.idHourPosts[id][hour], expectedIdHour[id][hour]) << "ID " << id << ", hour " << hour;
    }
    for (std::size_t board = 0; board < BOARDS; ++board) {
      EXPECT_EQ(keptCounts(t.boardRecounts.kept, board, id), expectedKept[board][id]) << "ID " << id << ", board " << board;
    }
  }
}

TEST(LogScanner, FirstHandleFirstNameFirstOffset) {
  Scan scan;
  // Index 4 is board 5, the board of the message called outside below.
  scan.settings->boardEnabled[4] = 0;
  const std::string first = header("ABC001", "最初"_sj) + timeLine("96/05/12 10:00:00", 3, "一番目"_sj) + subject("a");
  const std::string second = header("ABC001", "二番目"_sj) + timeLine("96/05/12 11:00:00", 3, "後の名前"_sj) + subject("b");
  const std::string outside = header("ABC002", "外"_sj) + timeLine("96/05/12 12:00:00", 5, "外のボード"_sj) + subject("c");
  const std::string guest = header("GUEST", "ゲスト"_sj) + timeLine("96/05/12 12:00:00", 9, "九"_sj) + subject("d");
  const std::string nine = header("ABC004", "九番"_sj) + timeLine("96/05/12 13:00:00", 9, "九番目"_sj) + subject("e");
  scan.run(first + second + outside + guest + nine);
  const TallyTables& t = *scan.tables;
  EXPECT_EQ(t.idHandle[1], "最初"_sj);
  EXPECT_EQ(t.boardName[2], "一番目"_sj);
  // The first line of the log is the header of board 3's first counted message.
  EXPECT_EQ(t.boardFirstOffset[2], 0u);
  // A board outside the set keeps no count, no name and offset 0; its message raises no maxIdNo.
  EXPECT_EQ(t.boardPosts[4], 0u);
  EXPECT_FALSE(t.boardName[4].has_value());
  EXPECT_EQ(t.boardFirstOffset[4], 0u);
  EXPECT_EQ(t.idPosts[2], 0u);
  EXPECT_FALSE(t.idHandle[2].has_value());
  // The guest's message on board 9 counts nothing: board 9's first is the later one, at its raw offset.
  EXPECT_EQ(t.boardPosts[8], 1u);
  // The offset counts bytes of the file, CRs included, though the reader drops them from the text.
  // It is therefore the sum of the sizes of the four records before.
  EXPECT_EQ(t.boardFirstOffset[8], first.size() + second.size() + outside.size() + guest.size());
  EXPECT_EQ(t.boardName[8], "九番目"_sj);
  EXPECT_EQ(t.maxIdNo, 4);
  EXPECT_EQ(t.totalPosts, 3u);
  // Five records of three lines each; these have no body line. Lines of messages that are not
  // counted are included.
  EXPECT_EQ(t.lineCount, 15u);
}

TEST(LogScanner, RecordsOpenOnlyAtHeadersReadAsOrdinaryLines) {
  struct Case {
    const char* name;
    std::string log;
    std::uint64_t posts;
    std::uint64_t lines;
  };
  const std::string counted = message("ABC001", "96/05/12 10:00:00", 3, "x");   // 4 lines
  const std::string offBoard = header("ABC002", "h") + timeLine("96/05/12 10:00:00", 5, "n");
  const std::string early = header("ABC002", "h") + timeLine("79/12/31 23:59:59", 3, "n");
  const std::string guest = header("GUEST", "h") + timeLine("96/05/12 10:00:00", 3, "n");
  // A full record of three lines. Put where another message's subject line is due, it is counted
  // only if that message left the line unread.
  const std::string hidden = header("ABC003", "h") + timeLine("96/05/12 10:00:00", 3, "n") + subject("hidden");
  // Lines are counted as pieces of at most 1023 bytes, the LF included: 1022 bytes and LF fit in
  // one, 1023 and LF take two, and 1500 and LF split into 1023 and 478. In the guest case the
  // guest's two lines are followed by a header taken as its subject, so the hidden Time and
  // subject lines are ordinary ones: 2 + 3 + 4 = 9 lines, with only the last message counted.
  const Case cases[] = {
      {"counted", counted, 1, 4},
      // A skipped message leaves its subject line to the loop: a header there opens a record.
      {"header in the subject of an off-board message", offBoard + hidden, 1, 5},
      {"header in the subject of an early message", early + hidden, 1, 5},
      // A counted message's subject line is consumed, even a guest's.
      {"header in the subject of a guest message", guest + hidden + counted, 1, 9},
      {"header in the subject of a counted message", counted.substr(0, counted.find("Subj")) + hidden, 1, 5},
      {"header as a Time line", header("ABC001", "h") + counted, 0, 5},
      {"header as a body line", counted + counted.substr(0, counted.find("本文"_sj)), 2, 7},
      {"single blank", "Message #1 is from: ABC001 h\r\n" + timeLine("96/05/12 10:00:00", 3, "n") + subject("s"), 0, 3},
      {"small m", "message  #1 is from: ABC001 h\r\n" + timeLine("96/05/12 10:00:00", 3, "n") + subject("s"), 0, 3},
      {"no header at all", "本文\r\n本文\r\n"_sj, 0, 2},
      {"empty log", "", 0, 0},
      {"no final line end", counted + "Message  #9 is from: ABC001 h\r\n" + timeLine("96/05/12 10:00:00", 3, "n") + "Subj: y", 2, 7},
      {"ctrl-z ends the log", counted + "\x1a" + counted, 1, 4},
      {"over-long body line counts twice", counted + std::string(1500, 'b') + "\r\n", 1, 6},
      {"line of exactly 1022 bytes and LF", counted + std::string(1022, 'b') + "\r\n", 1, 5},
      {"line of 1023 bytes and LF", counted + std::string(1023, 'b') + "\r\n", 1, 6},
      {"unmappable ID", header("123", "h") + timeLine("96/05/12 10:00:00", 3, "n") + subject("s") + counted, 1, 7},
      {"ID beyond the tables", header("ABC2001", "h") + timeLine("96/05/12 10:00:00", 3, "n") + subject("s"), 0, 3},
  };
  for (const Case& c : cases) {
    Scan scan;
    scan.settings->boardEnabled[4] = 0;
    scan.run(c.log);
    EXPECT_EQ(scan.tables->totalPosts, c.posts) << c.name;
    EXPECT_EQ(scan.tables->lineCount, c.lines) << c.name;
    // ABC003 is the highest ID that a case may count, so this fails if ABC2001 or the bare 123
    // ever raises the maximum.
    EXPECT_LE(scan.tables->maxIdNo, 3) << c.name;
  }
}

TEST(LogScanner, GuestAndUnmappableIdsLeaveMaxIdNo) {
  Scan scan;
  scan.run(header("GUEST", "g") + timeLine("96/05/12 10:00:00", 3, "n") + subject("s") + header("ABC2500", "x") +
           timeLine("96/05/12 10:00:00", 3, "n") + subject("s") + header("SYSOP", "x") +
           timeLine("96/05/12 10:00:00", 3, "n") + subject("s"));
  // Only the SYSOP message counts, and its number is 0, the value that maxIdNo also has when
  // nothing was counted. The closing text gives 0 as SYSOP, not as the prefix with zeros.
  EXPECT_EQ(scan.tables->maxIdNo, 0);
  EXPECT_EQ(scan.tables->totalPosts, 1u);
  EXPECT_EQ(scan.out, INIT_TEXT + closingText(9, "SYSOP"));
}

TEST(LogScanner, MaxIdNoIsTheHighestCountedNumberWhateverTheOrder) {
  Scan scan;
  scan.settings->boardEnabled[4] = 0;
  // The highest counted ID comes first and a lower one after it, so a maximum that just took the
  // latest ID would fail. ABC050 is higher still but is on the board that is switched off.
  scan.run(message("ABC010", "96/05/12 10:00:00", 3, "a") + message("ABC003", "96/05/12 10:00:00", 3, "b") +
           message("ABC050", "96/05/12 10:00:00", 5, "off the board set") + message("SYSOP", "96/05/12 10:00:00", 3, "c") +
           message("GUEST", "96/05/12 10:00:00", 3, "d"));
  EXPECT_EQ(scan.tables->maxIdNo, 10);
  EXPECT_EQ(scan.out, INIT_TEXT + closingText(20, "ABC010"));
}

TEST(LogScanner, Pass42SharesTheCounters) {
  Scan scan;
  scan.run(message("ABC042", "96/05/12 10:00:00", 3, "a") + message("ABC043", "96/05/12 10:00:00", 3, "b") +
           message("ABC044", "96/05/12 10:00:00", 3, "c"));
  // ABC042 and ABC043 both count under 42, and from there on the index is one below the number in
  // the ID: ABC044 is 43. The closing text turns the index back, so 43 is printed as ABC044.
  EXPECT_EQ(scan.tables->idPosts[42], 2u);
  EXPECT_EQ(scan.tables->idPosts[43], 1u);
  EXPECT_EQ(scan.tables->maxIdNo, 43);
  EXPECT_EQ(scan.out, INIT_TEXT + closingText(12, "ABC044"));
}

TEST(LogScanner, DotsCountCountedMessages) {
  struct Case {
    std::int16_t period;
    int counted;
    int skipped;
    int dots;
  };
  // One dot for each full period of counted messages: 100 / 40 gives 2, and 39 give none even with
  // 50 skipped ones among them. A period of 0 or below gives no dots and must not be divided by.
  const Case cases[] = {{40, 100, 0, 2}, {40, 39, 50, 0}, {40, 80, 0, 2}, {1, 3, 5, 3}, {0, 5, 0, 0}, {-1, 5, 0, 0}, {3, 0, 0, 0}};
  for (const Case& c : cases) {
    Scan scan;
    scan.settings->display.period = c.period;
    std::string log;
    for (int i = 0; i < c.counted; ++i) {
      log += message("ABC00" + std::to_string(i % 7 + 1), "96/05/12 10:00:00", 3, "x");
      // Skipped messages stand between the counted ones, so a dot count that included them would
      // come out too high.
      if (i < c.skipped) log += message("GUEST", "96/05/12 10:00:00", 3, "x");
    }
    // The skipped messages still owed are on board 5 instead, so both ways of being skipped occur.
    // With 3 counted and 5 skipped, three are from guests and two are off the board set.
    for (int i = c.counted; i < c.skipped; ++i) log += message("ABC001", "96/05/12 10:00:00", 5, "x");
    scan.settings->boardEnabled[4] = 0;
    scan.run(log);
    // The IDs run from ABC001 to ABC007 and then repeat, so the highest is the number of counted
    // messages up to 7. With none counted it stays at SYSOP.
    std::string maxId = c.counted == 0 ? "SYSOP" : "ABC00" + std::to_string(std::min(c.counted, 7));
    EXPECT_EQ(scan.out, INIT_TEXT + std::string(static_cast<std::size_t>(c.dots), '.') +
                            closingText(static_cast<unsigned long>(4 * (c.counted + c.skipped)), maxId))
        << "period " << c.period << ", " << c.counted << " counted";
    EXPECT_EQ(scan.err, "");
  }
}

// The tally that the scan gives is of the shape the factory made it for: posts per ID and hour
// with [ID_hour] Calc, posts per day for a page; nothing else is set up by hand.
TEST(LogScanner, CountsWhatTheTallyIsShapedFor) {
  struct Case {
    std::int16_t idHourCalc;
    bool page;
  };
  const Case cases[] = {{0, false}, {1, false}, {0, true}, {1, true}};
  for (const Case& c : cases) {
    Settings settings;
    settings.idHour.calc = c.idHourCalc;
    // A period of one month fixes the size of the day table: 31 days for May.
    settings.periodStart = {1996, 5, 1, 0, 0, 0};
    settings.periodEnd = {1996, 5, 31, 23, 59, 59};
    TempDir dir;
    writeFile(dir / "MSG.LOG", message("ABC001", "96/05/12 10:00:00", 3, "Re: x"));
    DosTextReader reader;
    ASSERT_TRUE(dosOpen(reader, dir / "MSG.LOG"));
    CapturedConsole console;
    // Calls the scan directly because Scan::run() never asks for the tables of a page.
    const ScannedLog scanned = scanLog(reader, tallyTablesFor(tallyShapeFor(settings, c.page)), settings, console.console());
    dosClose(reader);
    ASSERT_TRUE(scanned.outcome.ok());
    const TallyTables& t = *scanned.tally;
    const std::string label = "calc " + std::to_string(c.idHourCalc) + (c.page ? ", page" : "");
    ASSERT_EQ(t.idHourPosts.size(), c.idHourCalc != 0 ? std::size_t{MAX_IDS} : 0u) << label;
    if (c.idHourCalc != 0) {
      EXPECT_EQ(t.idHourPosts[1][10], 1u) << label;
    }
    EXPECT_EQ(t.dayCounts.kept, c.page) << label;
    ASSERT_EQ(t.dayCounts.days.size(), c.page ? 31u : 0u) << label;
    if (c.page) {
      // Days are indexed from the start of the period, so 12 May is index 11. The one message is a
      // reply and counts in both fields.
      EXPECT_EQ(t.dayCounts.days[11], (DayCount{1, 1})) << label;
    }
    EXPECT_EQ(t.totalPosts, 1u) << label;
  }
}

TEST(LogScanner, CountersDoNotWrapAt16Bits) {
  Scan scan;
  scan.settings->display.period = 0;
  const std::string one = header("ABC001", "h") + timeLine("96/05/12 10:00:00", 3, "n") + subject("Re: x");
  std::string log;
  log.reserve(one.size() * 70000);
  // 70000 is past 65535; a 16-bit counter would end at 70000 - 65536 = 4464.
  for (int i = 0; i < 70000; ++i) log += one;
  scan.run(log);
  EXPECT_EQ(scan.tables->idPosts[1], 70000u);
  EXPECT_EQ(scan.tables->idRes[1], 70000u);
  EXPECT_EQ(scan.tables->boardPosts[2], 70000u);
  EXPECT_EQ(scan.tables->hourRes[10], 70000u);
  EXPECT_EQ(scan.tables->totalPosts, 70000u);
}

TEST(LogScanner, ReadErrorFailsTheScan) {
  // A directory opens but cannot be read: the read fails at once.
  TempDir dir;
  DosTextReader reader;
  reader.fd = openFolderAsFile(dir.path());
  ASSERT_GE(reader.fd, 0);
  // dosOpen() is not used for this reader, so its buffer is set up by hand.
  reader.buffer.assign(4096, '\0');
  auto settings = std::make_unique<Settings>();
  CapturedConsole console;
  StageOutcome outcome = scanLog(reader, tallyTablesFor({}), *settings, console.console()).outcome;
  dosClose(reader);
  // Must stop the test on failure, as the next line reads through outcome.stop.
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.stop->status, 4);
  // The opening text is written before the first read, and a failed scan ends without the closing
  // text.
  EXPECT_EQ(console.out(), INIT_TEXT);
}

}  // namespace
