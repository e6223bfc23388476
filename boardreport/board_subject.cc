// Filling the board number into the per-board subject pattern.
#include "boardreport/board_subject.h"

namespace {

// The board number is supplied this many times, as the pattern's slots were always filled.
constexpr int NUMBER_SLOTS = 3;

}  // namespace

std::string boardArticleSubject(std::string_view pattern, int boardNumber) {
  const std::string number = std::to_string(boardNumber);
  std::string subject;
  int slotsFilled = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next == '%') {
      subject += '%';
      ++i;
    } else if (pattern[i] == '%' && next == 'd' && slotsFilled < NUMBER_SLOTS) {
      subject += number;
      ++slotsFilled;
      ++i;
    } else {
      subject += pattern[i];
    }
  }
  return subject;
}
