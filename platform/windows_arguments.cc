// The C runtime's rules for splitting a command line, on the command line's UTF-8 bytes: every
// byte that the rules look at is ASCII, which UTF-8 never uses inside another character.
#include "platform/windows_arguments.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  std::string program;
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    program = line.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
    at = close == std::string_view::npos ? line.size() : close + 1;
  }
  while (at < line.size() && !isBlank(line[at])) program += line[at++];
  arguments.push_back(program);

  for (;;) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return arguments;
    std::string argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !isBlank(line[at]))) {
      if (line[at] == '\\') {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\') ++backslashes, ++at;
        const bool beforeQuote = at < line.size() && line[at] == '"';
        argument.append(beforeQuote ? backslashes / 2 : backslashes, '\\');
        if (beforeQuote && backslashes % 2 == 1) {
          argument += '"';
          ++at;
        }
      } else if (line[at] == '"') {
        if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
          argument += '"';
          at += 2;
        } else {
          quoted = !quoted;
          ++at;
        }
      } else {
        argument += line[at++];
      }
    }
    arguments.push_back(argument);
  }
}
