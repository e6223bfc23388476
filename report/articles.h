// The two host command sequences that open and close an article of an upload file.
#pragma once

#include <string_view>

#include "platform/report_file.h"

// "EW<board>\n<subject>\nY\n": opens an article on a board with a subject.
void beginArticle(ReportFile& report, int board, std::string_view subject);

// "//\nS\n": ends the article that is open.
void endArticle(ReportFile& report);
