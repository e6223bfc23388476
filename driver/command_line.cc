// Argument parsing, report name derivation and the guard against a report that is the log.
#include "driver/command_line.h"

#include "platform/fatal_stops.h"
#include "platform/path_parts.h"
#include "platform/same_file.h"

namespace {

// The switch "?" ends the run with the usage text.
const Stop USAGE_SHOWN{255, ConsoleStream::Out,
                       &"Usage:TLZ (logfilename) [RankFilename]\n"
                        " 注意:TLZ.EXE と同じディレクトリに TLZ.DEF を置いて実行して下さい.\n\n"_con};

// An output would replace the file of another name: the same name, or the same file reached by
// another spelling, a hard link or a symbolic link.
bool namesOneFile(const std::string& name, const std::string& other) {
  return name == other || sameFile(name, other);
}

void takeFileName(CommandLine& line, const std::string& name) {
  (line.logName.empty() ? line.logName : line.reportName) = name;
}

}  // namespace

// On Linux every absolute path opens with '/', so an argument with a second '/' after its first
// character is a file name.
bool isSwitchGroup(const std::string& argument) {
  if (argument[0] == '-') return true;
  return argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

StageOutcome parseCommandLine(const CommandArguments& arguments, CommandLine& line, Settings& settings,
                              Console& console) {
  for (const std::string& argument : arguments.switchesAndNames) {
    if (argument.empty()) continue;
    if (!isSwitchGroup(argument)) {
      takeFileName(line, argument);
      continue;
    }
    for (std::size_t k = 1; k < argument.size(); ++k) {
      if (argument[k] == '?') return {USAGE_SHOWN};
      if (argument[k] == 'N' || argument[k] == 'n') settings.env.pass42 = 0;
    }
  }
  for (const std::string& name : arguments.namesOnly) {
    if (!name.empty()) takeFileName(line, name);
  }
  if (line.logName.empty()) {
    consoleText(console, ConsoleStream::Err, "集計ログファイル名を指定して下さい。"_con);
    return {BAD_PARAMETERS};
  }
  if (line.reportName.empty()) {
    PathParts parts = splitPath(line.logName);
    parts.extension = ".RNK";
    line.reportName = joinPath(parts);
  }
  if (namesOneFile(line.logName, line.reportName)) {
    consoleText(console, ConsoleStream::Err, "出力ファイル名がログファイル名と同じです。"_con);
    return {BAD_PARAMETERS};
  }
  return {};
}

StageOutcome checkPageName(const std::string& pageName, const CommandLine& line, Console& console) {
  if (namesOneFile(line.logName, pageName)) {
    consoleText(console, ConsoleStream::Err, "出力ファイル名がログファイル名と同じです。"_con);
    return {BAD_PARAMETERS};
  }
  if (namesOneFile(line.reportName, pageName)) {
    consoleBytes(console, ConsoleStream::Err, "tlz: the page " + pageName + " is the report\n");
    return {BAD_PARAMETERS};
  }
  return {};
}
