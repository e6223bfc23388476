// A finding of a diagnosis: one line of text about one line of the profile or of the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class FindingLevel {
  // Worth knowing; a run does as the user most likely expects.
  Note,
  // Needs attention: a run does not do what the text most likely means.
  Warning,
};

struct Finding {
  FindingLevel level = FindingLevel::Warning;
  // The line it comes from, counted from 1; 0 for the file as a whole.
  std::uint64_t line = 0;
  // One line of English, without its line end.
  std::string text;
};

using Findings = std::vector<Finding>;

inline void addFinding(Findings& findings, FindingLevel level, std::uint64_t line, std::string text) {
  findings.push_back({level, line, std::move(text)});
}
