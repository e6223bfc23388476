// The fixture tally and the report-file helpers of the report tests.
#include "report_fixture.h"

#include "support/test_support.h"

namespace {

// The ID numbers given, in their order, and the rest after them.
RankOrder listedFirst(const std::vector<int>& idNos) {
  // Builds a permutation of all ID numbers: {1, 0, 5} becomes 1, 0, 5, 2, 3, 4, 6 and so on. The
  // numbers given must be distinct and lie from 0 to MAX_IDS - 1, since a repeated one would take
  // two positions and leave too few for the rest.
  RankOrder order;
  std::vector<bool> listed(MAX_IDS, false);
  std::size_t position = 0;
  for (const int idNo : idNos) {
    order[position++] = static_cast<std::int16_t>(idNo);
    listed[static_cast<std::size_t>(idNo)] = true;
  }
  // The remaining IDs follow in ascending order, which makes the result the same on every run.
  for (int idNo = 0; idNo < MAX_IDS; ++idNo) {
    if (!listed[static_cast<std::size_t>(idNo)]) order[position++] = static_cast<std::int16_t>(idNo);
  }
  return order;
}

}  // namespace

std::unique_ptr<TallyTables> fixtureTables() {
  // The posts per ID and hour are requested because the loop below fills idHourPosts.
  auto tables = tallyTablesFor({.postsPerIdHour = true});
  struct Member {
    int idNo;
    const char* handle;
    std::uint32_t posts, res, hour8, hour21;
  };
  // The two hours of a member add up to the member's posts, for ID 1 2 + 3 = 5. Keep this when
  // changing a row, along with the board, hour and grand totals set by hand below.
  const Member members[] = {
      {0, "admin", 3, 1, 2, 1},
      {1, "たろう"_sj, 5, 3, 2, 3},
      {5, "Hanako", 2, 2, 0, 2},
  };
  for (const Member& m : members) {
    tables->idPosts[m.idNo] = m.posts;
    tables->idRes[m.idNo] = m.res;
    tables->idHandle[m.idNo] = m.handle;
    tables->idHourPosts[m.idNo][8] = m.hour8;
    tables->idHourPosts[m.idNo][21] = m.hour21;
  }
  // The highest ID number in use, not the number of members: IDs 2 to 4 lie below it without
  // posts.
  tables->maxIdNo = 5;
  // Boards are indexed from 0, so index 2 is board 3 and index 6 is board 7.
  tables->boardPosts[2] = 6;
  tables->boardRes[2] = 4;
  tables->boardName[2] = "雑談"_sj;
  tables->boardPosts[6] = 4;
  tables->boardRes[6] = 2;
  tables->boardName[6] = "Music";
  tables->hourPosts[8] = 4;
  tables->hourRes[8] = 2;
  tables->hourPosts[21] = 6;
  tables->hourRes[21] = 4;
  // Members, boards and hours must each sum to these: 3 + 5 + 2, 6 + 4 and 4 + 6 are all 10 posts.
  tables->totalPosts = 10;
  tables->totalRes = 6;
  return tables;
}

RankOrder fixtureOrder() { return listedFirst({1, 0, 5}); }

Settings fixtureSettings() {
  Settings settings;
  settings.env.idNam = "ABC";
  settings.periodStart = {1996, 4, 1, 0, 0, 0};
  settings.periodEnd = {1996, 4, 30, 23, 59, 59};
  // Index 1 is board 2 and index 49 is board 50; the other boards keep their default.
  settings.boardEnabled[1] = 0;
  settings.boardEnabled[49] = 0;
  settings.id.sort = 1;
  settings.id.newRank = 2;
  settings.id.resRank = 2;
  settings.idHour.calc = 1;
  settings.output.upBoard = 9;
  settings.subjectTexts[SUBJECT_SIGN] = "Sign";
  settings.subjectTexts[SUBJECT_ALL] = "All subject";
  settings.subjectTexts[SUBJECT_ID] = "ID subject";
  settings.subjectTexts[SUBJECT_TIME] = "Time subject";
  settings.subjectTexts[SUBJECT_BOARD] = "Board subject";
  settings.subjectTexts[SUBJECT_TIME_ID] = "TimeID subject";
  settings.subjectTexts[SUBJECT_NEW_RANK] = "New subject";
  settings.subjectTexts[SUBJECT_RES_RANK] = "Res subject";
  return settings;
}

// Each ID number should appear once: a second entry would replace the ID's counts but still add to
// the totals. Boards and hours are not filled, so a test that needs them sets them itself.
std::unique_ptr<TallyTables> tablesWithIds(const std::vector<IdCount>& ids) {
  auto tables = tallyTablesFor({.postsPerIdHour = true});
  for (const IdCount& id : ids) {
    tables->idPosts[id.idNo] = id.posts;
    tables->idRes[id.idNo] = id.res;
    tables->idHandle[id.idNo] = "h" + std::to_string(id.idNo);
    tables->totalPosts += id.posts;
    tables->totalRes += id.res;
    // Taking the maximum lets a test give its IDs in any order.
    if (id.idNo > tables->maxIdNo) tables->maxIdNo = static_cast<std::int16_t>(id.idNo);
  }
  return tables;
}

RankOrder orderOfIds(const std::vector<IdCount>& ids) {
  std::vector<int> idNos;
  for (const IdCount& id : ids) idNos.push_back(id.idNo);
  return listedFirst(idNos);
}

std::string reportBytes(const std::function<void(ReportFile&)>& write) {
  TempDir dir;
  ReportFile report;
  // This text matches no expected report, so a failed creation shows up in the caller's
  // comparison.
  if (!reportCreate(report, dir / "MSG.RNK")) return "(report not created)";
  write(report);
  // The report is closed before it is read back, so that output still held in a buffer reaches the
  // file.
  reportClose(report);
  return readFile(dir / "MSG.RNK");
}

std::vector<std::string> reportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only CR LF ends a line; a lone LF stays inside its line, where a comparison will show it.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  // An unended last line is kept, while a final CR LF adds no empty line: "a\r\nb" gives two lines
  // and "a\r\n" gives one.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::string linesText(const std::vector<std::string>& lines, std::size_t first, std::size_t count) {
  std::string text;
  // The test is i - first < count and not i < first + count, because with the default count of
  // npos that sum would wrap around.
  for (std::size_t i = first; i < lines.size() && i - first < count; ++i) text += lines[i] + "\n";
  return text;
}
