// The console encoding: CP932 by default, UTF-8 on a terminal with a UTF-8 locale, and the override.
#include "platform/console_encoding.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// The locale counts only on a terminal and without a forcing override. LC_ALL outranks LANG:
// LC_ALL "C" with LANG ja_JP.UTF-8 gives CP932 even on a terminal.
TEST(ConsoleEncoding, LocaleAndOverrideRule) {
  struct Case {
    const char* override;
    bool terminal;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    ConsoleEncoding expected;
  };
  const auto cp932 = ConsoleEncoding::Cp932;
  const auto utf8 = ConsoleEncoding::Utf8;
  // A forcing override beats both other inputs: "utf-8" gives UTF-8 off a terminal with no locale
  // set, and "cp932" gives CP932 on a terminal with a UTF-8 locale. Case and the hyphen of utf-8
  // do not matter. "latin1" forces nothing, so its row falls back to the rule and, off a terminal,
  // gives CP932.
  const Case cases[] = {
      {nullptr, true, nullptr, nullptr, "ja_JP.UTF-8", utf8},
      {nullptr, true, nullptr, nullptr, "C.utf8", utf8},
      {nullptr, false, nullptr, nullptr, "ja_JP.UTF-8", cp932},
      {nullptr, true, nullptr, nullptr, "ja_JP.SJIS", cp932},
      {nullptr, true, nullptr, nullptr, nullptr, cp932},
      {nullptr, true, "C", nullptr, "ja_JP.UTF-8", cp932},
      {nullptr, true, "", "ja_JP.UTF-8", "C", utf8},
      {nullptr, true, nullptr, "", "en_US.UTF-8", utf8},
      {"auto", true, nullptr, nullptr, "ja_JP.UTF-8", utf8},
      {"cp932", true, nullptr, nullptr, "ja_JP.UTF-8", cp932},
      {"CP932", true, nullptr, nullptr, "ja_JP.UTF-8", cp932},
      {"utf-8", false, nullptr, nullptr, nullptr, utf8},
      {"UTF8", false, nullptr, nullptr, "C", utf8},
      {"latin1", false, nullptr, nullptr, "ja_JP.UTF-8", cp932},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseConsoleEncoding(c.override, c.terminal, c.lcAll, c.lcCtype, c.lang), c.expected)
        << (c.override ? c.override : "-") << " " << c.terminal << " " << (c.lang ? c.lang : "-");
  }
}

// What a run without arguments prints: the banner and memory line, then the missing-profile and
// missing-name messages; the fixed texts in UTF-8 or CP932 by stream.
TEST(ConsoleEncoding, EachStreamOnATerminalOrAPipe) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string bannerUtf8 = "ZERVA Ranking集計 program version 0.05a\n\n";
  // Only the first message ends its line; the two after it share the second line. The branch for
  // two terminals below relies on this when it cuts the text after the first line feed.
  const std::string errorUtf8 = "設定ファイルがありません。\n集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n";
  // maskMemory brings the memory figure, which varies between machines, to this fixed form before
  // the comparison.
  const std::string memory = "Available memory 0 bytes.\n\n";
  struct Case {
    const char* name;
    ProgramOptions options;
    bool outUtf8, errUtf8;
  };
  // LC_ALL outranks the other locale variables, so a LANG or LC_CTYPE in the environment cannot
  // change a case's result.
  const std::pair<std::string, std::string> utf8Locale{"LC_ALL", "ja_JP.UTF-8"};
  const Case cases[] = {
      {"pipe in a UTF-8 locale", {{utf8Locale}, false, false}, false, false},
      {"terminals in a UTF-8 locale", {{utf8Locale}, true, true}, true, true},
      {"stdout on a terminal", {{utf8Locale}, true, false}, true, false},
      {"stderr on a terminal", {{utf8Locale}, false, true}, false, true},
      {"terminal in a CP932 locale", {{{"LC_ALL", "ja_JP.SJIS"}}, true, false}, false, false},
      {"forced cp932", {{utf8Locale, {"TLZ_CONSOLE_ENCODING", "cp932"}}, true, true}, false, false},
      {"forced utf-8 on a pipe", {{{"LC_ALL", "C"}, {"TLZ_CONSOLE_ENCODING", "utf-8"}}, false, false}, true, true},
  };
  for (const Case& c : cases) {
    // Without pseudo-terminals just the two pipe cases run, the first and the last.
    if (!PSEUDO_TERMINALS && (c.options.stdoutTerminal || c.options.stderrTerminal)) continue;
    ProgramRun run = runTlz(dir, {}, c.options);
    EXPECT_EQ(run.status, 1) << c.name;
    std::string out = (c.outUtf8 ? bannerUtf8 : toCp932(bannerUtf8)) + memory;
    std::string err = c.errUtf8 ? errorUtf8 : toCp932(errorUtf8);
    if (c.options.stdoutTerminal && c.options.stderrTerminal) {
      // One terminal shows both streams, in the order they were written.
      std::string banner = c.outUtf8 ? bannerUtf8 : toCp932(bannerUtf8);
      // The cut works on CP932 bytes too, as a line feed is no trail byte there. The memory line
      // is then expected between the two error lines, which fails if stdout is held in a buffer
      // until the program exits.
      std::size_t missingProfile = err.find('\n') + 1;
      EXPECT_EQ(maskMemory(run.out), banner + err.substr(0, missingProfile) + memory + err.substr(missingProfile))
          << c.name;
    } else {
      EXPECT_EQ(maskMemory(run.out), out) << c.name;
      EXPECT_EQ(run.err, err) << c.name;
    }
  }
}

TEST(ConsoleEncoding, AnUnknownValueIsNamedOnceAndAutoUsed) {
  for (const char* known : {"", "cp932", "CP932", "utf-8", "UTF8", "auto", "Auto"}) EXPECT_TRUE(consoleEncodingKnown(known)) << known;
  // An unset variable counts as known and draws no message.
  EXPECT_TRUE(consoleEncodingKnown(nullptr));
  for (const char* unknown : {"latin1", "sjis", "utf-16", " auto"}) EXPECT_FALSE(consoleEncodingKnown(unknown)) << unknown;

  TempDir dir;
  installTlz(dir, nullptr);
  // auto: UTF-8 on a terminal in a UTF-8 locale; CP932 on Windows, where no pseudo-terminal is had
  // and the locale does not count.
  ProgramOptions options{{{"TLZ_CONSOLE_ENCODING", "latin1"}, {"LC_ALL", "ja_JP.UTF-8"}}, PSEUDO_TERMINALS, false};
  ProgramRun run = runTlz(dir, {}, options);
  EXPECT_EQ(run.status, 1);
  const std::string banner = "ZERVA Ranking集計 program version 0.05a\n\n";
  EXPECT_EQ(run.out.rfind(PSEUDO_TERMINALS ? banner : toCp932(banner), 0), 0u);
  // Comparing the whole of stderr proves that the notice comes once and before the other messages.
  // Those are in CP932 because stderr is no terminal here, whatever the locale says.
  EXPECT_EQ(run.err, "tlz: TLZ_CONSOLE_ENCODING 'latin1' is not cp932, utf-8 or auto; auto is used\n" +
                         toCp932("設定ファイルがありません。\n集計ログファイル名を指定して下さい。パラメータに誤りがありました。\n"));
}

#ifdef _WIN32
// A name is UTF-8 inside the program on Windows, and printed in the encoding of the stream.
TEST(ConsoleEncoding, FileNamesTakeTheEncodingOfTheStream) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string name = "ログ.LOG";
  // The name is expected twice, and toCp932 converts it along with the fixed texts. The status is
  // 2 for a log that cannot be opened, against 1 when no name is given.
  const std::string err = "設定ファイルがありません。\nログファイルが開けません [" + name + "]\ntlz: " + name +
                          ": No such file or directory\n";
  for (const char* encoding : {"utf-8", "cp932"}) {
    ProgramRun run = runTlz(dir, {name}, ProgramOptions{{{"TLZ_CONSOLE_ENCODING", encoding}}, false, false});
    EXPECT_EQ(run.status, 2) << encoding;
    EXPECT_EQ(run.err, std::string(encoding) == "utf-8" ? err : toCp932(err)) << encoding;
  }
}
#else
TEST(ConsoleEncoding, FileNamesKeepTheirBytes) {
  TempDir dir;
  installTlz(dir, nullptr);
  const std::string name = toCp932("ログ.LOG");
  ProgramOptions options{{{"TLZ_CONSOLE_ENCODING", "utf-8"}}, false, false};
  ProgramRun run = runTlz(dir, {name}, options);
  EXPECT_EQ(run.status, 2);
  // Fixed texts in UTF-8 and the name's CP932 bytes stand side by side in one message: the name
  // passes through unconverted, even when the stream's encoding is another.
  EXPECT_EQ(run.err, "設定ファイルがありません。\nログファイルが開けません [" + name + "]\ntlz: " + name +
                         ": No such file or directory\n");
}
#endif

}  // namespace
