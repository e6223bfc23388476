// The subject of a per-board article: the board-by-board subject pattern with the board's number.
#pragma once

#include <string>
#include <string_view>

// The pattern with its first three "%d" written as boardNumber in decimal and each "%%" as one '%';
// every other '%', a fourth "%d" included, stands as it is. The pattern comes from the profile, so
// it is never handed to printf as a format.
std::string boardArticleSubject(std::string_view pattern, int boardNumber);
