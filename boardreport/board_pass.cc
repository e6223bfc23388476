// The board-by-board pass. Until it is built it writes nothing.
#include "boardreport/board_pass.h"

StageOutcome boardByBoardPass(DosTextReader&, ReportFile&, Settings&, TallyTables&, Console&) { return {}; }
