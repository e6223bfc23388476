// The seam table of the main report and the layout that picks its column.
#include "report/report_seams.h"

#include "platform/cp932.h"
#include "report/articles.h"

namespace {

// No article is opened by the seam.
constexpr int NO_ARTICLE = -1;

// One seam, written in this order: leading text, article end, article begin, trailing text.
struct SeamText {
  const char* leading = "";
  bool endsArticle = false;
  int opensSubject = NO_ARTICLE;  // SubjectIndex of the article opened on [Output] UpBoard
  const char* trailing = "";
};

constexpr SeamText NOTHING{};

// Columns in the order of ReportLayout: SINGLE, SPLIT_UPLOAD, SPLIT_TEXT.
const SeamText SEAMS[SEAM_COUNT][3] = {
    // SEAM_AFTER_HEADER
    {{"\n\n"}, {"\n\n ☆次のアーティクルから集計結果をＵＰします。\n\n"_sj, true, SUBJECT_ID}, NOTHING},
    // SEAM_AFTER_ID_LEGEND
    {NOTHING, {"\n", true}, NOTHING},
    // SEAM_BEFORE_NEW_RANKING
    {NOTHING, {"", false, SUBJECT_NEW_RANK}, NOTHING},
    // SEAM_AFTER_NEW_RANKING
    {NOTHING, {"\n", true}, NOTHING},
    // SEAM_BEFORE_RES_RANKING
    {NOTHING, {"", false, SUBJECT_RES_RANK}, NOTHING},
    // SEAM_AFTER_RES_RANKING
    {NOTHING, {"", true}, NOTHING},
    // SEAM_BEFORE_BOARD_TABLE
    {NOTHING, {"", false, SUBJECT_BOARD}, NOTHING},
    // SEAM_BEFORE_HOURLY_TABLE
    {{"\n\n"}, {"\n", true, SUBJECT_TIME, "\n"}, NOTHING},
    // SEAM_AFTER_TIME_BANDS
    {{"\n"}, {"\n", true}, NOTHING},
    // SEAM_BEFORE_TOP_POSTERS
    {NOTHING, {"", false, SUBJECT_TIME_ID, "\n"}, NOTHING},
    // SEAM_AFTER_TOP_POSTERS
    {NOTHING, {"", true}, NOTHING},
};

}  // namespace

ReportLayout reportLayout(const Settings& settings) {
  if (settings.outputSplit.split == 0 || settings.env.easy != 0) return ReportLayout::SINGLE;
  return settings.output.type == OUTPUT_UPLOAD ? ReportLayout::SPLIT_UPLOAD : ReportLayout::SPLIT_TEXT;
}

void writeSeam(ReportFile& report, const Settings& settings, Seam seam) {
  const SeamText& text = SEAMS[seam][static_cast<int>(reportLayout(settings))];
  reportWrite(report, text.leading);
  if (text.endsArticle) endArticle(report);
  if (text.opensSubject != NO_ARTICLE) {
    beginArticle(report, settings.output.upBoard, settings.subjectTexts[text.opensSubject]);
  }
  reportWrite(report, text.trailing);
}
