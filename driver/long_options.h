// The long options ("--help", "--version", "--profile FILE", "--html FILE"), read before anything is
// printed, and the split of the other arguments at a lone "--".
#pragma once

#include <optional>
#include <string>
#include <vector>

// The arguments left for the switch groups and file names once the long options are taken out.
struct CommandArguments {
  // The arguments before a lone "--", in order: switch groups and file names.
  std::vector<std::string> switchesAndNames;
  // The arguments after a lone "--": file names whatever their first byte.
  std::vector<std::string> namesOnly;
};

// What the long options ask of the process.
enum class OptionsVerdict {
  // Run the tally.
  Run,
  // Show the help text, status 0.
  Help,
  // Show the version, status 0.
  Version,
  // An unknown option or one without its file: the message is written, status 1.
  Refused,
};

struct OptionsRead {
  OptionsVerdict verdict = OptionsVerdict::Run;
  // --profile FILE, the last one given: the profile read instead of the one found for the executable.
  std::optional<std::string> profile;
  // --html FILE, the last one given: the page of the tally written besides the report.
  std::optional<std::string> html;
  // --check: the diagnosis instead of a run.
  bool check = false;
  CommandArguments arguments;
  // For Refused: the lines for standard error.
  std::string refusal;
};

// Reads the arguments after the program name from left to right up to a lone "--". An argument of
// more than two bytes that opens with "--" is a long option; the first one that settles the run
// (help, version, or a refusal) ends the reading.
OptionsRead readLongOptions(int argc, const char* const* argv);

// The help text, for standard output.
std::string helpText();

// The version line, for standard output.
std::string versionLine();
