// The framing of the report file: the host commands that open and end the articles of an upload
// file, and what stands between the sections in each layout. The one place that writes them: the
// main report's first article, its seams, the frame of the board-by-board section and the closing
// article.
//
// In a text report the sections follow one another with blank lines; an upload file holds them in
// one article, or, in split mode, in one article per section. Every seam of the main report is a
// fixed combination of a leading text, an article end, an article begin and a trailing text, so one
// table holds them all.
#pragma once

#include <string_view>

#include "platform/report_file.h"
#include "settings/settings.h"

// "EW<board>\n<subject>\nY\n": opens an article on a board with a subject.
void beginArticle(ReportFile& report, int board, std::string_view subject);

// "//\nS\n": ends the article that is open.
void endArticle(ReportFile& report);

// Opens the article that holds the header of an upload file, split or not; nothing in a text report.
void writeOpeningArticle(ReportFile& report, const Settings& settings);

// How the main report frames its sections.
enum class ReportLayout {
  SINGLE,        // split mode off, or the simple report: blank lines, at most one article
  SPLIT_UPLOAD,  // split mode in an upload file: one article per section
  SPLIT_TEXT,    // split mode in a text report: nothing between the sections
};

// The places between sections, in report order.
enum Seam {
  SEAM_AFTER_HEADER,         // after the last cell of the target-board list
  SEAM_AFTER_ID_LEGEND,      // after the legend of the ID post table
  SEAM_BEFORE_NEW_RANKING,   // before the title of the new-thread ranking
  SEAM_AFTER_NEW_RANKING,    // after its Total line
  SEAM_BEFORE_RES_RANKING,   // before the title of the reply ranking
  SEAM_AFTER_RES_RANKING,    // after its Total line
  SEAM_BEFORE_BOARD_TABLE,   // before the title of the board table
  SEAM_BEFORE_HOURLY_TABLE,  // between the board legend and the hourly title
  SEAM_AFTER_TIME_BANDS,     // after the three time-band rows
  SEAM_BEFORE_TOP_POSTERS,   // before the title of the top posters per hour
  SEAM_AFTER_TOP_POSTERS,    // after the last top-poster row
  SEAM_COUNT
};

// The layout the settings select. The simple report never splits.
ReportLayout reportLayout(const Settings& settings);

// Writes the seam as the layout has it; article begins name [Output] UpBoard.
void writeSeam(ReportFile& report, const Settings& settings, Seam seam);

// What the board-by-board section writes around its tables, from the framing mode and [Output] Type.
struct BoardSectionFrame {
  bool opensArticle = false;     // before the first board: an article on [Output] UpBoard
  bool heading = false;          // before the first board, after that article's begin
  bool articlePerBoard = false;  // every table in an article of its own
  bool legendAtEnd = false;      // the legend once, after the last board
  bool closesArticle = false;    // the article end after that legend
};

BoardSectionFrame boardSectionFrame(const Settings& settings);

// Opens the article of board number boardNumber, whose subject is given: on the board itself with
// [Output_Split] Board 2, else on [Output] UpBoard.
void beginBoardArticle(ReportFile& report, const Settings& settings, int boardNumber, std::string_view subject);

// Ends an article of the board-by-board section, after a blank line.
void endBoardArticle(ReportFile& report);

// The closing text of an upload file, which ends the article open at this point: in split mode
// (not the simple report) in an article of its own.
void writeClosingArticle(ReportFile& report, const Settings& settings);
