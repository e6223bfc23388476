// The host commands of upload articles, the seam table of the main report and the layout that picks
// its column, the frame of the board-by-board section and the closing article.
#include "report/upload_framing.h"

#include "platform/cp932.h"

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

// [Output_Split] Board: each per-board article is posted on the board it describes.
constexpr std::int16_t POST_ON_OWN_BOARD = 2;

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

void beginArticle(ReportFile& report, int board, std::string_view subject) {
  reportPrintf(report, "EW%d\n", board);
  reportWrite(report, subject);
  reportWrite(report, "\nY\n");
}

void endArticle(ReportFile& report) { reportWrite(report, "//\nS\n"); }

void writeOpeningArticle(ReportFile& report, const Settings& settings) {
  if (settings.output.type != OUTPUT_UPLOAD) return;
  beginArticle(report, settings.output.upBoard, settings.subjectTexts[SUBJECT_ALL]);
  reportWrite(report, "\n");
}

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

BoardSectionFrame boardSectionFrame(const Settings& settings) {
  const bool upload = settings.output.type == OUTPUT_UPLOAD;
  BoardSectionFrame frame;
  if (settings.outputSplit.split == 0) {
    // The tables continue the article or the text that the main report left open.
    frame.legendAtEnd = true;
  } else if (settings.outputSplit.board == 0) {
    frame.opensArticle = upload;
    frame.heading = upload || settings.output.type == OUTPUT_TEXT;
    frame.legendAtEnd = true;
    frame.closesArticle = upload;
  } else {
    frame.articlePerBoard = upload;
  }
  return frame;
}

void beginBoardArticle(ReportFile& report, const Settings& settings, int boardNumber, std::string_view subject) {
  const int postedOn = settings.outputSplit.board == POST_ON_OWN_BOARD ? boardNumber : settings.output.upBoard;
  beginArticle(report, postedOn, subject);
}

void endBoardArticle(ReportFile& report) {
  reportWrite(report, "\n");
  endArticle(report);
}

void writeClosingArticle(ReportFile& report, const Settings& settings) {
  if (settings.outputSplit.split != 0 && settings.env.easy == 0) {
    beginArticle(report, settings.output.upBoard, settings.subjectTexts[SUBJECT_ALL]);
  }
  reportWrite(report,
              "\n　　今回の集計は以上で終わりです。\n"
              "　　皆さん書き込みをありがとうございました。\n\n"_sj);
  reportWrite(report, settings.subjectTexts[SUBJECT_SIGN]);
  reportWrite(report, "\n\n//\nS\n");
}
