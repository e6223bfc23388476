// How a stage ends the run early: it hands the driver a stop instead of leaving the process itself.
#pragma once

#include <optional>

#include "platform/console.h"

// The end of a run before its last stage: the exit status and the message that goes with it.
struct Stop {
  int status;
  ConsoleStream stream;
  // Written as it stands when the run ends; null for no message.
  const FixedText* message;
};

// What a stage that may fail or stop reports: ok is false when it failed (the driver then writes
// its own message for that stage); a stop ends the run with the stop's status and message.
struct StageOutcome {
  bool ok = true;
  std::optional<Stop> stop;
};

inline void writeStopMessage(Console& console, const Stop& stop) {
  if (stop.message != nullptr) consoleText(console, stop.stream, *stop.message);
}
