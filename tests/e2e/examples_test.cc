// Complete runs kept with their exact expected bytes: console, report and exit status.
//
// Each folder under tests/e2e/examples holds a profile (tlz.DEF), a log (MSG.LOG) and, under
// expected/, what `tlz MSG.LOG` must produce with that profile beside the program. In the expected
// console output @PROFILE@ stands for the profile's path and every free-memory figure is 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

class ExampleRun : public testing::TestWithParam<std::string> {};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST_P(ExampleRun, MatchesByteForByte) {
  const std::string example = std::string(TLZ_TEST_DATA) + "/e2e/examples/" + GetParam();
  TempDir dir;
  const std::string profile = readFile(example + "/tlz.DEF");
  installTlz(dir, &profile);
  writeFile(dir / "work/MSG.LOG", readFile(example + "/MSG.LOG"));
  ProgramRun run = runTlz(dir, {"MSG.LOG"});
  EXPECT_EQ(std::to_string(run.status) + "\n", readFile(example + "/expected/status"));
  EXPECT_EQ(maskMemory(replaceAll(run.out, dir / "bin/tlz.DEF", "@PROFILE@")),
            maskMemory(readFile(example + "/expected/stdout")));
  EXPECT_EQ(run.err, readFile(example + "/expected/stderr"));
  EXPECT_EQ(readFile(dir / "work/MSG.RNK"), readFile(example + "/expected/MSG.RNK"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRun,
                         testing::Values("text-detailed", "text-split-one-article", "upload-simple",
                                         "upload-split-per-board"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return replaceAll(info.param, "-", "_");
                         });

}  // namespace
