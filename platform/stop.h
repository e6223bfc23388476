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

// What every stage reports: ok, or the stop that ends the run with its status and message.
struct StageOutcome {
  std::optional<Stop> stop;

  bool ok() const { return !stop.has_value(); }
};

inline void writeStopMessage(Console& console, const Stop& stop) {
  if (stop.message != nullptr) consoleText(console, stop.stream, *stop.message);
}
