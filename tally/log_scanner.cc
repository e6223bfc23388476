// The message log scanner. Until counting is built it reads nothing and counts nothing.
#include "tally/log_scanner.h"

StageOutcome scanLog(DosTextReader&, const Settings&, TallyTables&, Console&) { return {}; }
