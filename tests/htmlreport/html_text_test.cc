// Texts for the page: escaping, control characters, and CP932 texts from the log.
#include "htmlreport/html_text.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace {

TEST(HtmlText, EscapesWhatHtmlReads) {
  struct Case {
    std::string text;
    const char* html;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"<b>&amp;</b>", "&lt;b&gt;&amp;amp;&lt;/b&gt;"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"tab\tand\nline", "tab\tand\nline"},
      // Control characters, which a page may not hold, show as U+FFFD.
      {std::string("a\x01"
                   "b\x1b\x7f"
                   "c\r",
                   7),
       "a\uFFFDb\uFFFD\uFFFDc\uFFFD"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", "\uFFFD\uFFFD\u00A0"},
      {"日本語", "日本語"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeHtml(c.text), c.html) << c.text;
}

TEST(HtmlText, LogTextsAreConvertedThenEscaped) {
  EXPECT_EQ(logText("<山田>&\"'"_sj), "&lt;山田&gt;&amp;&quot;&#39;");
  // Bytes that are no CP932 character, and one that is CP932's U+0080, never vanish.
  EXPECT_EQ(logText("a\xa0\x93"), "a\uFFFD\uFFFD");
  EXPECT_EQ(logText("\x80"), "\uFFFD");
}

TEST(HtmlText, DecimalsAsPrintfGivesThem) {
  EXPECT_EQ(decimals(17.665, 2), "17.66");
  EXPECT_EQ(decimals(100, 4), "100.0000");
  EXPECT_EQ(decimals(46.04, 1), "46.0");
}

}  // namespace
