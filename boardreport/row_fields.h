// The fields of a per-board table row, formatted without printf.
//
// A busy host's per-board tables hold a hundred thousand rows and more, and printf, with its
// floating-point conversions, was most of the board-by-board stage's time. Each function appends
// exactly the bytes of the printf conversion named beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "%-<width>s": text left-aligned in width bytes, never cut.
void appendLeftAligned(std::string& out, std::string_view text, std::size_t width);

// "%<width>d" (or "%<width>u" for a value that fits 32 unsigned bits): right-aligned in width.
void appendRightAligned(std::string& out, std::int64_t value, std::size_t width);

// "%6.2lf": a percentage with two decimals, right-aligned in six bytes, rounded as printf rounds.
void appendPercent(std::string& out, double value);
