// The findings of the log part of a diagnosis: where the messages that a run does not count went,
// and what the log's bytes hold that a run reads otherwise than its writer meant.
#pragma once

#include <string>
#include <vector>

#include "check/findings.h"
#include "check/log_check.h"
#include "settings/settings.h"

// The lines that sum the log up, each without its line end: the lines and messages a run counts.
std::vector<std::string> logSummary(const LogCheck& check);

// The findings about the log that a run with settings reads as check says; logName as given.
Findings logFindings(const LogCheck& check, const Settings& settings, const std::string& logName);
