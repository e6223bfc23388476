// make_log: writes a synthetic BBS message log, the same bytes for the same options on any machine.
//
// The log has the host's exact format in CP932 with CR LF line ends: a "Message  #" header line, a
// "Time:" line and a "Subj:" line per message, then a few body lines. Options make it large (for
// benchmarks) or hostile (records that a reader must not misread). Run with --help for the options.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <iterator>
#include <string_view>

#include "platform/cp932.h"

namespace {

// main parses the options, then builds one message at a time in a memory chunk that it writes out
// in large pieces. The messages' choices come from a single Random in a fixed order, so a draw
// that is added, dropped or moved changes everything after it. Whether a message is damaged is
// decided before it is drawn, from its number, its position in the log and a second random
// sequence. The damage is then a cut at the end of a fully drawn message, which leaves the main
// sequence where it would have been.
const char* const USAGE =
    "usage: make_log [options]\n"
    "Writes a synthetic message log (CP932, CR LF) to standard output or to --output FILE.\n"
    "\n"
    "  --messages N         messages to write (default 300)\n"
    "  --size BYTES         write messages until the log holds BYTES (suffix K, M or G), instead\n"
    "  --ids N              member IDs 1..N (default 30); a few members write most messages\n"
    "  --boards N           boards 1..N, at most 99 (default 5)\n"
    "  --replies PCT        share of replies, subject \"Re: ...\" (default 50)\n"
    "  --sysop PCT          share of messages from SYSOP (default 5)\n"
    "  --guests PCT         share of messages from GUEST (default 3)\n"
    "  --from YYYY-MM-DD    first day of the messages (default 1996-04-01)\n"
    "  --to YYYY-MM-DD      last day of the messages (default 1996-04-30)\n"
    "  --body N             at most N body lines after a message, 0..N (default 3)\n"
    "  --id-prefix TEXT     letters of the member IDs (default ZRV)\n"
    "  --id-digits N        digits of the member IDs (default 5)\n"
    "  --seed N             seed of the random choices (default 1)\n"
    "  --output FILE        the log file (default: standard output)\n"
    "\n"
    "Hostile logs (each a share of the messages, default 0):\n"
    "  --header-subjects PCT  subject lines that begin with \"Message  #\" (a quoted header)\n"
    "  --header-bodies PCT    messages with a body line that begins with \"Message  #\"\n"
    "  --no-time PCT          messages without their Time line\n"
    "  --no-subject PCT       messages without their subject line\n"
    "  --bad-time PCT         Time lines with a board outside 1..99, an hour outside 0..23, or garbled\n"
    "  --long-lines PCT       messages with a body line of more than 1023 bytes\n"
    "  --long-fields PCT      handles, board names and subjects longer than their fields\n"
    "\n"
    "Damaged records (a message cut after its Time line, so that the next header stands where its\n"
    "subject should be, as a host that crashed mid-write leaves it; the rest of the log as without):\n"
    "  --damaged-every N      every N-th message\n"
    "  --damaged-runs N       a run of 2 to 60 messages from every N-th on, as a host that crashes\n"
    "                         again and again leaves them\n"
    "  --damaged-middle       the message in the middle (of --messages, or the first past half of --size)\n"
    "  --damaged-cuts N       the messages within 1 KiB of the cuts that part --size into N equal\n"
    "                         parts, where threads that read the log in parts begin\n";

// splitmix64: a fixed sequence for a seed, unlike the standard distributions.
struct Random {
  // The whole state is this one number, so a copy of a Random repeats the same draws.
  std::uint64_t state;
  std::uint64_t next() {
    // Only the addition changes the state; the shifts and multiplications below mix a copy of it.
    // The unsigned arithmetic wraps at 64 bits, which the sequence relies on.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. bound - 1.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }
  // True with the given share, in millionths.
  bool chance(std::uint64_t share) { return share > 0 && below(1'000'000) < share; }
};

// Shares are kept in millionths, so that no floating-point rounding can differ between machines.
using Share = std::uint64_t;

// The defaults here are repeated in USAGE and have to be changed in both places. parseOptions
// checks the ranges the writing code depends on.
struct Options {
  long long messages = 300;
  // Zero means that messages sets the length; a positive size takes over and messages is then
  // ignored.
  long long size = 0;
  int ids = 30;
  int boards = 5;
  // In millionths, 500'000 is 50 percent.
  Share replies = 500'000, sysop = 50'000, guests = 30'000;
  // Days since 1970-01-01. The zeros are placeholders: parseOptions sets April 1996 before it
  // reads the arguments.
  long long fromDay = 0, toDay = 0;
  int body = 3;
  std::string idPrefix = "ZRV";
  int idDigits = 5;
  std::uint64_t seed = 1;
  std::string output;
  Share headerSubjects = 0, headerBodies = 0, noTime = 0, noSubject = 0, badTime = 0, longLines = 0, longFields = 0;
  long long damagedEvery = 0;
  long long damagedRuns = 0;
  bool damagedMiddle = false;
  long long damagedCuts = 0;
};

// How near a cut of --damaged-cuts a message starts that it damages, before or after it.
constexpr long long DAMAGED_CUT_REACH = 1024;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day is the last day of its year; January and
  // February belong to the year before.
  y -= m <= 2;
  // An era is 400 years or 146097 days. The adjustment for negative years makes the division round
  // down instead of towards zero.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The -3 turns into an unsigned value and the sum wraps back, giving 1 for April. For 1996-04-01
  // doy is then 31, doe 144667 and the result 9587.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // The exact inverse of daysFromCivil: 9587 gives doe 144667 in era 4 again.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days before dividing by 365 keeps the last day of a leap year from
  // counting as the next year. For 144667 it is (144667 - 99 + 3 - 0) / 365 = 396.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February, and the year goes up by
  // one for them below.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// pick draws an index below the size of its pool, so adding, removing or moving an entry in these
// pools changes the log that a seed gives.
const char* const HANDLES[] = {
    "たろう"_sj,   "はなこ"_sj,     "よしこ"_sj,   "能登"_sj,   "表計算マン"_sj, "管理人"_sj,     "ねこ好き"_sj,
    "山田"_sj,     "ゆうこ"_sj,     "ケンジ"_sj,   "さくら"_sj, "ぽち"_sj,       "みかん"_sj,     "通りすがり"_sj,
    "ひろし"_sj,   "まさみ"_sj,     "ジロー"_sj,   "なおみ"_sj, "カズ"_sj,       "あきら"_sj,     "のぶ"_sj,
    "ﾊﾟｿｺﾝ少年"_sj, "MIDI好き"_sj, "ちえ"_sj,     "工藤"_sj,   "旅人"_sj,       "ｶﾒﾗ小僧"_sj,   "おさむ"_sj,
};
const char* const BOARD_NAMES[] = {
    "雑談"_sj,         "お知らせ"_sj,   "表計算とソフト"_sj, "パソコン通信"_sj, "ゲーム"_sj, "本と映画"_sj,
    "音楽の部屋"_sj,   "旅行"_sj,       "料理とグルメ"_sj,   "質問コーナー"_sj, "テスト"_sj, "プログラミング"_sj,
    "スポーツ"_sj,     "ペット"_sj,     "売ります買います"_sj, "ﾁｬｯﾄﾛｸﾞ"_sj,
};
const char* const SUBJECTS[] = {
    "はじめまして"_sj,   "質問です"_sj,       "今日の出来事"_sj, "教えてください"_sj, "新しいソフト"_sj,
    "オフ会のお知らせ"_sj, "近況報告"_sj,     "おすすめの本"_sj, "困っています"_sj,   "ありがとう"_sj,
    "週末の予定"_sj,     "モデムの設定"_sj,   "ＭＩＤＩデータ"_sj, "雑談しましょう"_sj, "感想"_sj,
};
// No entry begins with a header word; the one that mentions Time: and Subj: has them inside the
// line, where a reader must not take them for fields. longText also draws from here, so at least
// one entry must not be empty.
const char* const BODY_LINES[] = {
    "こんばんは。"_sj,
    "よろしくお願いします。"_sj,
    "昨日の話の続きですが、なかなかうまくいきません。"_sj,
    "どなたか詳しい方がいらっしゃいましたら教えてください。"_sj,
    "ＲＡＭディスクを使うと速くなりますよ。"_sj,
    "それでは、また。"_sj,
    "> 前の書き込みより引用"_sj,
    ""_sj,
    "本文には Time: や Subj: という文字も出てきます。"_sj,
    "ﾊﾝｶｸの文字も混ざります。"_sj,
};
// Hours of the day weighted as a host sees them: busy evenings, quiet mornings.
constexpr int HOUR_WEIGHTS[24] = {8, 6, 4, 2, 1, 1, 1, 2, 3, 3, 3, 4, 6, 4, 4, 4, 5, 6, 7, 9, 11, 13, 13, 10};
// Summed at compile time, so it follows a change of the weights. It is 130 now, which gives 21
// o'clock 13 in 130, or one message in ten.
constexpr std::uint64_t HOUR_WEIGHT_TOTAL = [] {
  std::uint64_t total = 0;
  for (int weight : HOUR_WEIGHTS) total += static_cast<std::uint64_t>(weight);
  return total;
}();

// Takes the array by reference so that its size is known; costs exactly one draw.
template <std::size_t N>
const char* pick(Random& random, const char* const (&pool)[N]) {
  return pool[random.below(N)];
}

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
  // A formatted line has to stay below 512 bytes to keep its CR LF. The long body lines therefore
  // go straight into the log text and not through here.
  char line[512];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so it is limited to what the buffer
  // holds; a negative result is an error and adds nothing.
  if (length > 0) out.append(line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
}

// Member k's usual handle; about one message in twenty uses another.
const char* handleOf(Random& random, int member) {
  // The other handle costs a second draw, and may by chance be the usual one.
  if (random.chance(50'000)) return pick(random, HANDLES);
  // The usual handle depends on the number alone, so it stays the same through the log without
  // being stored: member 1 has index 7, member 29 has (203 + 1) % 28 = 8.
  return HANDLES[static_cast<std::size_t>(member * 7 + member / 28) % std::size(HANDLES)];
}

// Boards past the 16 names reuse them with their number added, so that names stay distinct: board
// 17 is the first name followed by 17. Boards start at 1.
std::string boardName(int board) {
  std::string name = BOARD_NAMES[static_cast<std::size_t>(board - 1) % std::size(BOARD_NAMES)];
  if (board > static_cast<int>(std::size(BOARD_NAMES))) name += std::to_string(board);
  return name;
}

// Joins whole body lines without line ends, so the text may run past atLeast by part of the last
// one.
std::string longText(Random& random, std::size_t atLeast) {
  std::string text;
  while (text.size() < atLeast) text += pick(random, BODY_LINES);
  return text;
}

// The width is a minimum: with 5 digits member 12 becomes ZRV00012, and a number with more digits
// is printed in full. parseOptions limits the width to 20, which fits the buffer.
std::string memberId(const Options& options, int member) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*d", options.idDigits, member);
  return options.idPrefix + digits;
}

// A skewed choice in 1..count: low numbers come up far more often (the square of a uniform draw).
int skewed(Random& random, int count) {
  // u is below 2^20, so u * u / 2^40 is below 1 and the result does not pass count. With 30
  // members a draw at the middle gives 1 + 30 / 4 = 8, so half of the draws fall on about the
  // first 8. The product fits 64 bits for counts up to 2^24.
  const std::uint64_t u = random.below(1 << 20);
  return 1 + static_cast<int>(static_cast<std::uint64_t>(count) * u * u >> 40);
}

// A header line quoted where a reader must not take it for a record of its own. The random draws
// are made one by one: the order in which a call's arguments are evaluated differs between compilers.
void writeQuotedHeader(std::string& out, Random& random, const Options& options, long long number) {
  const std::string id = memberId(options, skewed(random, options.ids));
  const char* handle = pick(random, HANDLES);
  append(out, "Message  #%lld is from: %s %s\r\n", number, id.c_str(), handle);
}

// A damaged message is drawn as any other, so that the rest of the log stays the same, but its
// subject and body lines are not written.
void writeMessage(std::string& out, Random& random, const Options& options, long long number, bool damaged) {
  std::string id;
  int member = 0;
  // GUEST is drawn only when SYSOP was not, so its share is taken from the rest: by default 3
  // percent of the remaining 95.
  if (random.chance(options.sysop)) {
    id = "SYSOP";
  } else if (random.chance(options.guests)) {
    id = "GUEST";
  } else {
    member = skewed(random, options.ids);
    id = memberId(options, member);
  }
  std::string handle = id == "SYSOP" ? "管理人"_sj : id == "GUEST" ? "ゲスト"_sj : handleOf(random, member);
  // One draw decides for the handle, the board name and the subject together.
  const bool longFields = random.chance(options.longFields);
  if (longFields) handle += longText(random, 20);
  append(out, "Message  #%lld is from: %s %s\r\n", number, id.c_str(), handle.c_str());

  const int board = skewed(random, options.boards);
  std::string name = boardName(board);
  if (longFields) name += longText(random, 40);
  long long year;
  unsigned month, day;
  // Both end days are included, hence the + 1; parseOptions refuses a first day after the last,
  // which keeps the bound above zero.
  civilFromDays(options.fromDay + static_cast<long long>(random.below(static_cast<std::uint64_t>(options.toDay - options.fromDay + 1))),
                year, month, day);
  // Walks through the hours, taking off each weight until the rest falls inside one. A draw of 20
  // loses 8, 6, 4 and 2 and ends at hour 4. As the draw is below the total, the walk stops by hour
  // 23.
  int weight = static_cast<int>(random.below(HOUR_WEIGHT_TOTAL));
  int hour = 0;
  while (weight >= HOUR_WEIGHTS[hour]) weight -= HOUR_WEIGHTS[hour++];
  const int minute = static_cast<int>(random.below(60)), second = static_cast<int>(random.below(60));
  if (!random.chance(options.noTime)) {
    if (random.chance(options.badTime)) {
      // The four kinds are equally likely: a board from 101 to 199, board 0, hour 24, and a time
      // without seconds.
      switch (random.below(4)) {
        case 0: append(out, "Time: %02lld/%02u/%02u %02d:%02d:%02d Section %d: %s\r\n", year % 100, month, day, hour, minute, second, 100 + board, name.c_str()); break;
        case 1: append(out, "Time: %02lld/%02u/%02u %02d:%02d:%02d Section 0: %s\r\n", year % 100, month, day, hour, minute, second, name.c_str()); break;
        case 2: append(out, "Time: %02lld/%02u/%02u 24:%02d:%02d Section %d: %s\r\n", year % 100, month, day, minute, second, board, name.c_str()); break;
        default: append(out, "Time: %02lld/%02u/%02u %02d:%02d Section %d: %s\r\n", year % 100, month, day, hour, minute, board, name.c_str()); break;
      }
    } else {
      append(out, "Time: %02lld/%02u/%02u %02d:%02d:%02d Section %d: %s\r\n", year % 100, month, day, hour, minute, second, board, name.c_str());
    }
  }

  // A damaged message is cut back to this point, after its header and its Time line if it has one.
  const std::size_t damagedFrom = out.size();
  if (!random.chance(options.noSubject)) {
    if (random.chance(options.headerSubjects)) {
      // The quoted number is 1 to 50 ahead of this message. It is drawn before the ID and handle
      // that writeQuotedHeader draws.
      writeQuotedHeader(out, random, options, number + 1 + static_cast<long long>(random.below(50)));
    } else {
      std::string subject = pick(random, SUBJECTS);
      if (longFields) subject += longText(random, 90);
      // The reply draw may stand among the arguments because it is the only draw in this call; the
      // subject was drawn before.
      append(out, "Subj: %s%s\r\n", random.chance(options.replies) ? "Re: " : "", subject.c_str());
    }
  }

  const int bodyLines = options.body > 0 ? static_cast<int>(random.below(static_cast<std::uint64_t>(options.body) + 1)) : 0;
  // A position from 0 to bodyLines, where bodyLines means after the last body line; -1 matches no
  // line.
  const int quotedHeaderAt = random.chance(options.headerBodies) ? static_cast<int>(random.below(static_cast<std::uint64_t>(bodyLines) + 1)) : -1;
  const int longLineAt = random.chance(options.longLines) ? static_cast<int>(random.below(static_cast<std::uint64_t>(bodyLines) + 1)) : -1;
  // Goes one step past the body lines to serve that last position. With 3 body lines, step 3 can
  // add a quoted header or a long line but no ordinary one.
  for (int line = 0; line <= bodyLines; ++line) {
    if (line == quotedHeaderAt) {
      // Quotes a message up to 29 back, or number 1 near the start of the log.
      writeQuotedHeader(out, random, options, std::max(1LL, number - static_cast<long long>(random.below(30))));
    }
    if (line == longLineAt) {
      // At least 1024 bytes, so that the line exceeds the 1023 named in USAGE.
      out += longText(random, 1024 + random.below(2000));
      out += "\r\n";
    }
    if (line < bodyLines) {
      out += pick(random, BODY_LINES);
      out += "\r\n";
    }
  }
  // Cut only now, when all draws for the message have been made.
  if (damaged) out.resize(damagedFrom);
}

// Where the damaged messages stand so far. The runs' lengths are drawn from a sequence of their own,
// so that the messages are drawn as without them.
struct Damage {
  // Advanced only when a run begins.
  Random runLengths;
  long long runLeft = 0;
  // Set once the middle message has been damaged, so that --size, where every later message is
  // also past half, damages just one.
  bool middleWritten = false;
};

// Whether message `number` is damaged; written is the bytes of the log before it.
bool isDamaged(const Options& options, long long number, long long written, Damage& damage) {
  // A run that is still going when the next one is due gets a new length instead of adding to the
  // old one.
  if (options.damagedRuns > 0 && number % options.damagedRuns == 0) {
    // The remainder is 0 to 58, so a run has 2 to 60 messages, this one included.
    damage.runLeft = 2 + static_cast<long long>(damage.runLengths.next() % 59);
  }
  if (damage.runLeft > 0) {
    --damage.runLeft;
    return true;
  }
  if (options.damagedEvery > 0 && number % options.damagedEvery == 0) return true;
  // A single part has no inner cut. parseOptions accepts cuts only with a size.
  const long long part = options.damagedCuts > 1 ? options.size / options.damagedCuts : 0;
  if (part > 0) {
    // Rounds to the nearest multiple of part. With parts of 1,000,000 bytes, a message at
    // 1,999,500 is nearest to 2,000,000, 500 bytes away, and is damaged. The start and the end of
    // the log are not cuts.
    const long long nearest = (written + part / 2) / part * part;
    if (nearest > 0 && nearest < options.damagedCuts * part && std::llabs(written - nearest) <= DAMAGED_CUT_REACH) {
      return true;
    }
  }
  // Messages damaged by another option have returned already. With --size the middle one is
  // therefore the first past half that nothing else damaged.
  if (!options.damagedMiddle || damage.middleWritten) return false;
  // By count, 300 messages have their middle at 150 and 5 at 3.
  damage.middleWritten = options.size > 0 ? written >= options.size / 2 : number == (options.messages + 1) / 2;
  return damage.middleWritten;
}

bool parseDay(const char* text, long long& day) {
  int y, m, d;
  char end;
  // The extra %c catches text after the day: it makes the count 4, and the date is refused. day is
  // left as it was on failure.
  if (std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &end) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  day = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  return true;
}

bool parseSize(const char* text, long long& size) {
  char* end;
  // Read as a floating-point number so that a fraction works with a suffix: 1.5K is 1536 bytes.
  double value = std::strtod(text, &end);
  if (end == text || value <= 0) return false;
  double scale = *end == 'K' ? 1024.0 : *end == 'M' ? 1048576.0 : *end == 'G' ? 1073741824.0 : 1.0;
  // Steps over the suffix, so that the check below refuses anything after it.
  if (scale != 1.0) ++end;
  if (*end != '\0') return false;
  size = static_cast<long long>(value * scale);
  return true;
}

// Returns false for --help as for a mistake, so both print the usage and end with status 2.
bool parseOptions(int argc, char** argv, Options& options) {
  parseDay("1996-04-01", options.fromDay);
  parseDay("1996-04-30", options.toDay);
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
    if (name == "--help") return false;
    if (name == "--damaged-middle") {
      options.damagedMiddle = true;
      continue;
    }
    // The options from here on take a value, so a name in last place is refused.
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    // number and percent set end for the shared check after the chain, which refuses an empty
    // value or trailing text. Branches that do not use them must continue past that check, since
    // end is still null there.
    char* end = nullptr;
    auto number = [&] { return std::strtoll(value, &end, 10); };
    auto percent = [&] {
      double given = std::strtod(value, &end);
      // Limited to 0 to 100 percent and rounded to the nearest millionth: 12.5 becomes 125,000.
      return given <= 0 ? Share{0} : given >= 100 ? Share{1'000'000} : static_cast<Share>(given * 10'000 + 0.5);
    };
    if (name == "--messages") options.messages = number();
    else if (name == "--size") { if (!parseSize(value, options.size)) return false; continue; }
    else if (name == "--ids") options.ids = static_cast<int>(number());
    else if (name == "--boards") options.boards = static_cast<int>(number());
    else if (name == "--replies") options.replies = percent();
    else if (name == "--sysop") options.sysop = percent();
    else if (name == "--guests") options.guests = percent();
    else if (name == "--from") { if (!parseDay(value, options.fromDay)) return false; continue; }
    else if (name == "--to") { if (!parseDay(value, options.toDay)) return false; continue; }
    else if (name == "--body") options.body = static_cast<int>(number());
    else if (name == "--id-prefix") { options.idPrefix = value; continue; }
    else if (name == "--id-digits") options.idDigits = static_cast<int>(number());
    else if (name == "--seed") options.seed = static_cast<std::uint64_t>(number());
    else if (name == "--output") { options.output = value; continue; }
    else if (name == "--header-subjects") options.headerSubjects = percent();
    else if (name == "--header-bodies") options.headerBodies = percent();
    else if (name == "--no-time") options.noTime = percent();
    else if (name == "--no-subject") options.noSubject = percent();
    else if (name == "--bad-time") options.badTime = percent();
    else if (name == "--long-lines") options.longLines = percent();
    else if (name == "--long-fields") options.longFields = percent();
    else if (name == "--damaged-every") options.damagedEvery = number();
    else if (name == "--damaged-runs") options.damagedRuns = number();
    else if (name == "--damaged-cuts") options.damagedCuts = number();
    else return false;
    if (end == value || *end != '\0') return false;
  }
  // At least one member, one board and one day keep the bounds given to below from being zero,
  // which would divide by zero. Zero messages are allowed and give an empty log.
  return options.messages >= 0 && options.ids >= 1 && options.boards >= 1 && options.boards <= 99 &&
         options.body >= 0 && options.damagedEvery >= 0 && options.damagedRuns >= 0 &&
         options.damagedCuts >= 0 && (options.damagedCuts == 0 || options.size > 0) && options.idDigits >= 0 && options.idDigits <= 20 && options.fromDay <= options.toDay;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  // Binary mode keeps the CR LF bytes as they were built.
  std::FILE* file = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "make_log: cannot create %s\n", options.output.c_str());
    return 1;
  }
  Random random{options.seed};
  std::string chunk;
  long long written = 0;
  // The inverted seed starts the run lengths from another state than the messages, yet still from
  // --seed alone.
  Damage damage{Random{~options.seed}};
  // Messages are written whole, so with --size the log ends with the one that reaches the size,
  // usually a little past it.
  for (long long number = 1; options.size > 0 ? written < options.size : number <= options.messages; ++number) {
    // Bytes still in the chunk count too, so the position does not depend on when the chunk was
    // last written out.
    const bool damaged = isDamaged(options, number, written + static_cast<long long>(chunk.size()), damage);
    writeMessage(chunk, random, options, number, damaged);
    // written grows only when the chunk goes out, so reaching the size must also write it;
    // otherwise the loop would not see that the log is long enough.
    if (chunk.size() >= (1 << 20) || (options.size > 0 && written + static_cast<long long>(chunk.size()) >= options.size)) {
      written += static_cast<long long>(std::fwrite(chunk.data(), 1, chunk.size(), file));
      chunk.clear();
    }
  }
  std::fwrite(chunk.data(), 1, chunk.size(), file);
  // The stream keeps its error flag, so one look after the last write covers the earlier ones.
  bool failed = std::ferror(file) != 0;
  // Closing writes out what is still buffered and can fail itself. It stands before the || so that
  // the file is closed even after an earlier failure; standard output is only flushed.
  if (file != stdout) failed = std::fclose(file) != 0 || failed;
  else failed = std::fflush(file) != 0 || failed;
  if (failed) {
    std::fputs("make_log: write failed\n", stderr);
    return 1;
  }
  return 0;
}
