// The seams of the main report: what stands between its sections in each layout of the report file.
//
// In a text report the sections follow one another with blank lines; an upload file holds them in
// one article, or, in split mode, in one article per section. Every seam is a fixed combination of a
// leading text, an article end, an article begin and a trailing text, so one table holds them all.
#pragma once

#include "platform/report_file.h"
#include "settings/settings.h"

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
