// The page of a run (--html FILE): written like the report, to a temporary file beside its target
// that replaces the target only when the run succeeds, with the figures gathered on the way.
#pragma once

#include <memory>
#include <string>

#include "htmlreport/page_figures.h"
#include "platform/pending_file.h"

struct PageFile {
  // The page asked for: its name as given, empty when there is none.
  std::string name;
  // The file the page is written to until it is put in place, and its descriptor (-1 when closed).
  PendingFile placement;
  int fd = -1;
  // The figures, made after the main report and completed after the board-by-board stage.
  std::unique_ptr<PageFigures> figures;
};

// Opens the page's file for page.name. False, with errno set, when it cannot be created.
bool pageOpen(PageFile& page);

// Writes text into the page's file and closes it. False, with errno set, when a write or the close
// fails; the file is closed then too.
bool pageWrite(PageFile& page, const std::string& text);

// Closes the page's file, if open, and removes its temporary file: the target stays as it was.
void pageDiscard(PageFile& page);
