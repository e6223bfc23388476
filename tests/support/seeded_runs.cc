// Generated logs and seeded settings for the tests that compare two readings of one log.
#include "support/seeded_runs.h"

// Turns a seed into a repeatable pair of inputs: a generated log and the settings to read it with.
// The size and seed open the generator's command line and the caller's options follow. The
// settings come from remainders of the seed, so neighbouring seeds combine the choices
// differently.
std::string makeLog(const TempDir& dir, const LogSize& size, int seed, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--messages", std::to_string(size.messages), "--boards", std::to_string(size.boards),
                                   "--ids",      std::to_string(size.ids),      "--seed",   std::to_string(seed)};
  args.insert(args.end(), options.begin(), options.end());
  return makeLogFile(dir, args);
}

Settings settingsFor(int seed) {
  Settings settings;
  settings.env.idNam = "ZRV";
  settings.env.id000 = 5;
  if (seed % 2 == 1) {
    settings.periodStart = {1996, 4, 3, 0, 0, 0};
    settings.periodEnd = {1996, 4, 27, 12, 0, 0};
  }
  // Seeds 1 to 8 switch off index 2, 3, 4, 5, 1, 2, 3, 4 here, besides index 10.
  settings.boardEnabled[static_cast<std::size_t>(seed % 5 + 1)] = 0;
  settings.boardEnabled[10] = 0;
  settings.env.pass42 = static_cast<std::int16_t>(seed % 4 != 1);
  settings.idHour.calc = static_cast<std::int16_t>(seed % 2);
  settings.id.newRank = settings.id.resRank = 5;
  settings.display.silent = static_cast<std::int16_t>(seed % 8 == 0);
  // Bit 0 of the seed drives sort and bit 1 rank, so four seeds in a row cover all four pairs.
  settings.board.sort = static_cast<std::int16_t>(seed % 2);
  settings.board.rank = static_cast<std::int16_t>(seed / 2 % 2);
  settings.board.rankUpper = seed % 3 == 0 ? 4 : 32767;
  settings.display.period = static_cast<std::int16_t>(seed % 4 == 0 ? 0 : 3 + seed);
  settings.output.type = OUTPUT_UPLOAD;
  // Seeds 3 and 6 give split 0 and board 0; 1, 4 and 7 give 1 and 0; 2, 5 and 8 give 1 and 2.
  settings.outputSplit.split = seed % 3 == 0 ? 0 : 1;
  settings.outputSplit.board = seed % 3 == 2 ? 2 : 0;
  settings.outputSplit.hanrei = 1;
  settings.boardSubject = "board %d";
  return settings;
}
