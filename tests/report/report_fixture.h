// A small tally for the report tests, and helpers that write a section into a real report file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/report_file.h"
#include "rank/rank_sorts.h"
#include "settings/settings.h"
#include "tally/tally_tables.h"

// The tally behind the fixture reports: three members over two boards and two hours.
//   SYSOP  "admin"   3 posts, 1 reply   hour 8: 2, hour 21: 1   board 3: 2 posts
//   ABC001 "たろう"  5 posts, 3 replies hour 8: 2, hour 21: 3   board 3: 3, board 7: 2
//   ABC005 "Hanako"  2 posts, 2 replies hour 21: 2              board 3: 1, board 7: 1
// Board 3 "雑談": 6 posts, 4 replies; board 7 "Music": 4 posts, 2 replies.
// Hour 8: 4 posts, 2 replies; hour 21: 6 posts, 4 replies. In all 10 posts, 6 replies, 4 new.
std::unique_ptr<TallyTables> fixtureTables();
// The fixture's order by posts, as the ID post table receives it: ABC001, SYSOP, ABC005, then the
// IDs without posts.
RankOrder fixtureOrder();

// Settings for the fixture: IDs "ABC" and three digits, April 1996, every board but 2 and 50, both
// rankings of length 2, the top posters on, the ID order sorted, upload articles on board 9 with
// subjects "All subject", "ID subject", "New subject", "Res subject", "Board subject",
// "Time subject", "TimeID subject" and the signature "Sign".
Settings fixtureSettings();

// Tables with only the ID counts given (ID number, posts, replies); handles "h<number>"; totals
// summed from the rows.
struct IdCount {
  int idNo;
  std::uint32_t posts;
  std::uint32_t res;
};
std::unique_ptr<TallyTables> tablesWithIds(const std::vector<IdCount>& ids);
// The IDs in the order given, and the rest after them.
RankOrder orderOfIds(const std::vector<IdCount>& ids);

// Runs write on a report file created in a temporary folder and returns the file's bytes.
std::string reportBytes(const std::function<void(ReportFile&)>& write);

// The report's lines, CR LF removed.
std::vector<std::string> reportLines(const std::string& bytes);

// The lines from first up to the end, at most count of them, each ended by LF. (Expected line lists are
// written as one text: clang 14 fails on a braced vector of converted literals.)
std::string linesText(const std::vector<std::string>& lines, std::size_t first, std::size_t count = std::string::npos);
