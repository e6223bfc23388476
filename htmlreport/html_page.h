// The page of a run's tally: one self-contained HTML5 document in UTF-8, with inline SVG charts,
// readable with scripts off; a small inline script sorts a table by the column clicked.
#pragma once

#include <string>

#include "htmlreport/page_figures.h"

// The page of the figures: a header (the period, the boards counted, messages, members who wrote,
// the busiest day and hour), posts per day and per hour as charts, the hourly table with its time
// bands and top posters, the ID table, the rankings, the board table with a bar per board, and one
// table per board in a <details> element. Every text from the log is converted from CP932 and
// escaped.
std::string htmlPage(const PageFigures& figures);
