// The byte statistics of a text: the statistics of its parts added up are those of the whole, cut
// after any line, and fed in chunks of any size.
#include "check/text_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that the statistics of a text do not depend on how it is handed over. whole() feeds it in
// chunks of one size and closes it with textBytesEnd, and expectSame compares two results field by
// field. Parts that were fed separately are joined by textBytesAppend first and ended once
// afterwards.
TextBytes whole(const std::string& text, std::size_t chunk) {
  TextBytes bytes;
  // Counts lines as a reader with a 1,023-byte limit cuts them. Without it a line runs to its LF,
  // however long it is.
  bytes.countPieces = true;
  // The chunk size must be at least 1, or the loop would not advance. The last chunk is shortened
  // to what is left.
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    textBytesFeed(bytes, text.data() + at, std::min(chunk, text.size() - at));
  }
  textBytesEnd(bytes);
  return bytes;
}

void expectSameNote(const TextNote& a, const TextNote& b, const std::string& label) {
  EXPECT_EQ(a.count, b.count) << label;
  EXPECT_EQ(a.firstLine, b.firstLine) << label;
}

// Lists the fields by hand so that a failure names the one that differs. A field added to
// TextBytes is not compared until it is added here.
void expectSame(const TextBytes& a, const TextBytes& b, const std::string& label) {
  EXPECT_EQ(a.bytes, b.bytes) << label;
  EXPECT_EQ(a.lines, b.lines) << label;
  expectSameNote(a.crLf, b.crLf, label);
  expectSameNote(a.lfOnly, b.lfOnly, label);
  expectSameNote(a.crOnly, b.crOnly, label);
  expectSameNote(a.nulBytes, b.nulBytes, label);
  expectSameNote(a.longLines, b.longLines, label);
  expectSameNote(a.utf8Lines, b.utf8Lines, label);
  expectSameNote(a.otherHighLines, b.otherHighLines, label);
  EXPECT_EQ(a.longestLength, b.longestLength) << label;
  EXPECT_EQ(a.longestLine, b.longestLine) << label;
  EXPECT_EQ(a.ctrlZ, b.ctrlZ) << label;
  EXPECT_EQ(a.ctrlZAt, b.ctrlZAt) << label;
  EXPECT_EQ(a.ctrlZLine, b.ctrlZLine) << label;
}

// The blank after \x1A is needed: a hex escape takes in every hex digit that follows, so
// "\x1Aafter" would swallow the 'a' and the 'f'.
const std::string TEXT = std::string("plain ASCII line\r\n\x82\xA0\x82\xA2 CP932\r\nLF alone\n\xE3\x81\x82 UTF-8\r\n") +
                         std::string(2100, 'x') + "\r\nlone\rCR\r\n" + std::string("a\0b\r\n", 5) +
                         "\xE3\x81 cut UTF-8\n\xB1\xB2 kana\r\n\x1A after";

TEST(TextBytes, PartsAddUpToTheWhole) {
  const TextBytes all = whole(TEXT, TEXT.size());
  EXPECT_EQ(all.crLf.count, 7u);
  EXPECT_EQ(all.lfOnly.count, 2u);
  EXPECT_EQ(all.crOnly.count, 1u);
  EXPECT_EQ(all.nulBytes.count, 1u);
  EXPECT_EQ(all.longLines.count, 1u);
  EXPECT_EQ(all.longestLength, 2100u);
  // The long line is read as three pieces of at most 1023 bytes.
  EXPECT_EQ(all.lines, 11u);
  EXPECT_EQ(all.utf8Lines.count, 1u);
  EXPECT_EQ(all.utf8Lines.firstLine, 4u);
  EXPECT_EQ(all.otherHighLines.count, 3u);
  EXPECT_TRUE(all.ctrlZ);
  EXPECT_EQ(all.ctrlZAt, TEXT.find('\x1A'));
  // Chunks of one byte part every CR from its LF and split every multi-byte character, so state
  // has to carry over from one feed to the next.
  for (std::size_t chunk : {1u, 3u, 7u, 8u, 64u}) expectSame(all, whole(TEXT, chunk), "chunk " + std::to_string(chunk));
  for (std::size_t cut = TEXT.find('\n'); cut != std::string::npos; cut = TEXT.find('\n', cut + 1)) {
    TextBytes first;
    first.countPieces = true;
    textBytesFeed(first, TEXT.data(), cut + 1);
    TextBytes second;
    second.countPieces = true;
    textBytesFeed(second, TEXT.data() + cut + 1, TEXT.size() - cut - 1);
    textBytesAppend(first, second);
    textBytesEnd(first);
    expectSame(all, first, "cut after " + std::to_string(cut));
  }
}

TEST(TextBytes, ByteOrderMarkAndLinesByLineFeed) {
  TextBytes text;
  const std::string profile = "\xEF\xBB\xBF[Env]\r\n" + std::string(1500, 'k') + "\r\nlast";
  textBytesFeed(text, profile.data(), profile.size());
  textBytesEnd(text);
  EXPECT_TRUE(text.byteOrderMark);
  EXPECT_EQ(text.lines, 3u);
  EXPECT_EQ(lineOfOffset(profile.data(), profile.size(), profile.find("last")), 3u);
}

}  // namespace
