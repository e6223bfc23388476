// The check of consolePrintf's arguments against the conversions of its format, made while the
// program is compiled: each case is a static_assert, and the test only reports that it was built.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using console_format::fits;
using console_format::fitsArguments;
using console_format::Kind;

constexpr Kind INT[] = {Kind::Int};
constexpr Kind TEXT_INT[] = {Kind::Text, Kind::Int, Kind::Int};
constexpr Kind COUNT[] = {Kind::UnsignedLongLong};

// The conversions the console's formats use, with the arguments they take.
static_assert(fits("ボード %2d 集計中.", INT, 1));
static_assert(fits("%s%0*d\n", TEXT_INT, 3));
static_assert(fits("Available memory %llu bytes.\n", COUNT, 1));
static_assert(fits("100%% %d", INT, 1));
static_assert(fits("no conversion", nullptr, 0));
// A wrong kind, one argument too many or too few, and a conversion the check does not read.
static_assert(!fits("%s", INT, 1));
static_assert(!fits("%d", COUNT, 1));
static_assert(!fits("%d %d", INT, 1));
static_assert(!fits("plain", INT, 1));
static_assert(!fits("%lu", COUNT, 1));
static_assert(!fits("%f", INT, 1));

// Argument types as the call passes them: small integers promote to int, 64-bit unsigned counts
// must be unsigned long long, texts are pointers to char.
static_assert(fitsArguments<"%d %d %d", std::int16_t, int, char>());
static_assert(fitsArguments<"%llu", unsigned long long>());
static_assert(!fitsArguments<"%d", unsigned>());
static_assert(!fitsArguments<"%d", long long>());
static_assert(!fitsArguments<"%d", bool>());
static_assert(fitsArguments<"%s", const char*>());
static_assert(!fitsArguments<"%s", int>());

TEST(ConsoleFormat, ChecksMadeWhileCompiling) { SUCCEED(); }

}  // namespace
