// The fields of a member's row in the ID post table and the per-board tables, formatted without
// printf.
//
// A busy host's per-board tables hold a hundred thousand rows and more, and printf, with its
// floating-point conversions, was most of the board-by-board stage's time. Each function puts
// exactly the bytes of the printf conversion named beside it at `at`, which must have room for
// them and the room named below beyond them (where a field's blanks may go in whole words), and
// returns the end of what it put.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The most that putRightAligned puts beyond its width, and that putPercent puts at all: the room
// that each needs.
inline constexpr std::size_t NUMBER_ROOM = 20;
inline constexpr std::size_t PERCENT_ROOM = 320;

// "%-<width>s": text left-aligned in width bytes, never cut.
char* putLeftAligned(char* at, std::string_view text, std::size_t width);

// "%<width>d" (or "%<width>u" for a value that fits 32 unsigned bits): right-aligned in width.
char* putRightAligned(char* at, std::int64_t value, std::size_t width);

// "%6.2lf": a percentage with two decimals, right-aligned in six bytes, rounded as printf rounds.
char* putPercent(char* at, double value);

// The room that putIdRow needs beyond the bytes of its ID and handle.
inline constexpr std::size_t ID_ROW_ROOM = 8 + 14 + 3 * NUMBER_ROOM + 3 * PERCENT_ROOM + 7;

// "%-8s %-14s %5u %5u %5u %6.2lf %6.2lf %6.2lf": a member's ID, handle, posts, new threads and
// replies and the three shares, as the ID post table and the per-board tables write them.
char* putIdRow(char* at, std::string_view id, std::string_view handle, std::uint32_t posts, std::uint32_t newThreads,
               std::uint32_t replies, double postShare, double newShare, double resShare);
