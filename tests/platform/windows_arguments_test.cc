// The split of a Windows command line into arguments, by the C runtime's rules.
#include "platform/windows_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsArguments, SplitAsTheRuntimeSplitsArgv) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"tlz MSG.LOG", {"tlz", "MSG.LOG"}},
      {"tlz\tMSG.LOG   OUT.RNK ", {"tlz", "MSG.LOG", "OUT.RNK"}},
      {"tlz", {"tlz"}},
      {"", {""}},
      // The program's name: up to its closing quote, its backslashes never special.
      {"\"C:\\Program Files\\tlz\\tlz.exe\" -N", {"C:\\Program Files\\tlz\\tlz.exe", "-N"}},
      {"C:\\BBS\\tlz.exe C:\\BBS\\MSG.LOG", {"C:\\BBS\\tlz.exe", "C:\\BBS\\MSG.LOG"}},
      {"\"C:\\a\\\" b", {"C:\\a\\", "b"}},
      // Quotes join blanks into an argument and may stand anywhere in it.
      {"tlz \"C:\\My Logs\\MSG.LOG\"", {"tlz", "C:\\My Logs\\MSG.LOG"}},
      {"tlz C:\\\"My Logs\"\\MSG.LOG", {"tlz", "C:\"My", "Logs\\MSG.LOG"}},
      {"tlz \"C:\\My Logs\"\\MSG.LOG", {"tlz", "C:\\My Logs\\MSG.LOG"}},
      {"tlz \"\" x", {"tlz", "", "x"}},
      {"tlz \"a b", {"tlz", "a b"}},
      // Backslashes before a quote halve; an odd one left makes the quote literal.
      {"tlz \"C:\\BBS\\\\\" x", {"tlz", "C:\\BBS\\", "x"}},
      {"tlz a\\\\\\\"b", {"tlz", "a\\\"b"}},
      {"tlz a\\\\b\\c", {"tlz", "a\\\\b\\c"}},
      // "" inside a quoted stretch is a literal quote.
      {"tlz \"say \"\"hi\"\"\"", {"tlz", "say \"hi\""}},
      // UTF-8 names pass whole, whatever the trail bytes of their CP932 forms.
      {"tlz C:\\ソフト\\表.LOG \"能 力\"", {"tlz", "C:\\ソフト\\表.LOG", "能 力"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitWindowsCommandLine(c.line), c.arguments) << c.line;
  }
}

}  // namespace
