// The record line patterns: what each of the three lines gives, field by field, and the cuts.
#include "tally/record_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

TEST(RecordLines, HeaderLine) {
  struct Case {
    std::string text;
    bool read;
    std::string id, handle;
  };
  const Case cases[] = {
      {"Message  #12 is from: ZRV00151 たろう"_sj, true, "ZRV00151", "たろう"_sj},
      {"Message  #12 is from: ZRV00151", true, "ZRV00151", ""},
      {"Message  #12 is from: ZRV00151   ", true, "ZRV00151", ""},
      // The handle runs to the end of the line, inner and trailing blanks included.
      {"Message  #1 is from: ABC001   山田 太郎  "_sj, true, "ABC001", "山田 太郎  "_sj},
      // A blank matches any run of white space, none included; %d skips white space and takes a sign.
      {"Message  #   -7   is   from:ABC001 x", true, "ABC001", "x"},
      {"Message  #+7is from:ABC001\tx\t", true, "ABC001", "x\t"},
      {"Message  #7\tis\tfrom:\tABC001\vx", true, "ABC001", "x"},
      {"Message  #2147483647 is from: A1 x", true, "A1", "x"},
      {"Message  #-2147483648 is from: A1 x", true, "A1", "x"},
      // Full-width blanks (0x81 0x40) are not white space.
      {"Message  #1 is from: ABC001　たろう"_sj, true, "ABC001　"_sj, ""},
      {"Message  #1 is from:", false, "", ""},
      {"Message  #1 is from:   ", false, "", ""},
      {"Message  # is from: ABC001 x", false, "", ""},
      {"Message  #- is from: ABC001 x", false, "", ""},
      {"Message  #x1 is from: ABC001 x", false, "", ""},
      {"Message  #2147483648 is from: ABC001 x", false, "", ""},
      {"Message  #-2147483649 is from: ABC001 x", false, "", ""},
      {"Message  #99999999999999999999 is from: ABC001 x", false, "", ""},
      {"Message  #1 was from: ABC001 x", false, "", ""},
      {"Message  #1 is from ABC001 x", false, "", ""},
      {"Message  #1 Is from: ABC001 x", false, "", ""},
      // The pattern itself lets one blank stand for two; the header test does not (isHeaderLine).
      {"Message #1 is from: ABC001 x", true, "ABC001", "x"},
  };
  for (const Case& c : cases) {
    HeaderFields fields;
    ASSERT_EQ(parseHeaderLine(c.text, fields), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(fields.idText.view(), c.id) << c.text;
    EXPECT_EQ(fields.handle, c.handle) << c.text;
  }
}

TEST(RecordLines, TimeLine) {
  struct Case {
    std::string text;
    bool read;
    DateTime time;
    std::int32_t board;
    std::string name;
  };
  const Case cases[] = {
      {"Time: 96/05/12 23:45:10 Section 3: 雑談"_sj, true, {1996, 5, 12, 23, 45, 10}, 3, "雑談"_sj},
      {"Time: 69/01/01 00:00:00 Section 1: a", true, {2069, 1, 1, 0, 0, 0}, 1, "a"},
      {"Time: 70/01/01 00:00:00 Section 1: a", true, {1970, 1, 1, 0, 0, 0}, 1, "a"},
      {"Time: 0/1/1 0:0:0 Section 99: a", true, {2000, 1, 1, 0, 0, 0}, 99, "a"},
      {"Time: -5/1/1 0:0:0 Section 9: a", true, {1995, 1, 1, 0, 0, 0}, 9, "a"},
      {"Time: 1996/1/1 0:0:0 Section 9: a", true, {3896, 1, 1, 0, 0, 0}, 9, "a"},
      {"Time: 2147483647/1/1 0:0:0 Section 9: a", true, {1900 + std::int64_t{2147483647}, 1, 1, 0, 0, 0}, 9, "a"},
      // Months, days, minutes and seconds are read as they stand.
      {"Time: 96/13/40 25:61:99 Section 0: x", true, {1996, 13, 40, 25, 61, 99}, 0, "x"},
      {"Time:96/ 5/ 2  7: 5: 3Section 120:x ", true, {1996, 5, 2, 7, 5, 3}, 120, "x "},
      {"Time: 96/05/12 23:45:10 Section 3:", true, {1996, 5, 12, 23, 45, 10}, 3, ""},
      {"Time: 96/05/12 23:45:10 Section 3:   ", true, {1996, 5, 12, 23, 45, 10}, 3, ""},
      {"Time: 96/05/12 23:45:10 Section 3", true, {1996, 5, 12, 23, 45, 10}, 3, ""},
      {"Time: 96/05/12 23:45:10 Section 3 : name", true, {1996, 5, 12, 23, 45, 10}, 3, ""},
      {"Time: 96/05/12 23:45:10 Section 3:name", true, {1996, 5, 12, 23, 45, 10}, 3, "name"},
      {"Time: 96/05/12 23:45:10 Section : name", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 section 3: name", false, {}, 0, ""},
      {"Time: 96/05/12 23:45 Section 3: name", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10", false, {}, 0, ""},
      {"Time: 96-05-12 23:45:10 Section 3: name", false, {}, 0, ""},
      {"Time: 96/05/12 23:45:10 Section 4294967299: name", false, {}, 0, ""},
      {"Subj: 96/05/12 23:45:10 Section 3: name", false, {}, 0, ""},
      {"Message  #1 is from: ABC001 x", false, {}, 0, ""},
      {"", false, {}, 0, ""},
  };
  for (const Case& c : cases) {
    TimeFields fields;
    ASSERT_EQ(parseTimeLine(c.text, fields), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(fields.time, c.time) << c.text;
    EXPECT_EQ(fields.board, c.board) << c.text;
    EXPECT_EQ(fields.boardName, c.name) << c.text;
  }
}

TEST(RecordLines, SubjectLineAndReplies) {
  struct Case {
    std::string text;
    std::string subject;
    bool reply;
  };
  const Case cases[] = {
      {"Subj: Re: はじめまして"_sj, "Re: はじめまして"_sj, true},
      {"Subj: はじめまして"_sj, "はじめまして"_sj, false},
      {"Subj: Re:x", "Re:x", true},
      {"Subj:Re:", "Re:", true},
      {"Subj:    Re: x  ", "Re: x  ", true},
      {"Subj: Re", "Re", false},
      {"Subj: re: x", "re: x", false},
      {"Subj: RE: x", "RE: x", false},
      {"Subj: Ee: x", "Ee: x", false},
      {"Subj: Rr: x", "Rr: x", false},
      {"Subj: Re： x"_sj, "Re： x"_sj, false},
      {"Subj: Ｒｅ: x"_sj, "Ｒｅ: x"_sj, false},
      {"Subj: Re :x", "Re :x", false},
      {"Subj:", "", false},
      {"Subj:   ", "", false},
      {"Subject: Re: x", "", false},
      {"subj: Re: x", "", false},
      {" Subj: Re: x", "", false},
      {"Re: x", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    std::string_view subject = parseSubjectLine(c.text);
    EXPECT_EQ(subject, c.subject) << c.text;
    EXPECT_EQ(isReplySubject(subject), c.reply) << c.text;
  }
}

TEST(RecordLines, CutsNeverSplitADoubleByteCharacter) {
  struct Case {
    std::string field;
    std::size_t capacity;
    std::size_t length;
  };
  const std::string kana8 = "あいうえおかきく"_sj;  // 16 bytes
  const Case cases[] = {
      {"ABCDEFGH123", 9, 9},
      {"ABCDEFGHI", 9, 9},
      {kana8, 16, 16},
      {kana8, 15, 14},
      {"A" + kana8, 15, 15},
      {"AB" + kana8, 15, 14},
      // 0xA0-0xDF are single-byte kana, 0x81-0x9F and 0xE0-0xFC lead a pair.
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"_sj, 15, 15},
      {"\xE0\x40\xFC\x40\x9F\x40\x81\x40\xA0\x41", 7, 6},
      {"\xE0\x40\xFC\x40\x9F\x40\x81\x40\xA0\x41", 9, 9},
      {"\xFD\xFE\xFF\x80\xA0\xDF\x7F\x01\x02\x03", 9, 9},
      // A trail byte that looks like a lead byte belongs to the character before it.
      {"\x81\x81\x81\x81\x41", 3, 2},
      {"\x81\x81\x41\x81\x81", 3, 3},
      {"", 9, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cutLength(c.field, c.capacity), c.length) << c.field << " cap " << c.capacity;
  }
}

TEST(RecordLines, FieldsAreReadWholeThenCut) {
  HeaderFields header;
  const std::string headerLine = "Message  #1 is from: ABCDEFGH123 あいうえおかきくけ"_sj;
  ASSERT_TRUE(parseHeaderLine(headerLine, header));
  EXPECT_EQ(header.idText.view(), "ABCDEFGH1");
  // The whole ID is read before the handle: the handle is not what is left of an over-long ID.
  EXPECT_EQ(header.handle, "あいうえおかき"_sj);

  TimeFields time;
  const std::string name = "ボードの名前がとても長い場合の例です"_sj;  // 36 bytes
  const std::string timeLine = "Time: 96/05/12 23:45:10 Section 3: "_sj + name;
  ASSERT_TRUE(parseTimeLine(timeLine, time));
  EXPECT_EQ(time.boardName, name.substr(0, 32));
  const std::string longerTimeLine = "Time: 96/05/12 23:45:10 Section 3: x"_sj + name;
  ASSERT_TRUE(parseTimeLine(longerTimeLine, time));
  EXPECT_EQ(time.boardName, "x" + name.substr(0, 32));

  const std::string longSubject = "Subj: " + std::string(100, 's');
  EXPECT_EQ(parseSubjectLine(longSubject), std::string(79, 's'));
  std::string kanaSubject = "Subj: Re";
  for (int i = 0; i < 40; ++i) kanaSubject += "あ"_sj;
  EXPECT_EQ(parseSubjectLine(kanaSubject).size(), 78u);
}

// Lines near the host's own form, built from pieces that each may stray from it: other blanks,
// signs, numbers of other lengths, missing parts. The host's form is read at fixed places, any
// other by the patterns, and both must give what sscanf gives with the same pattern.
struct NearHostForm {
  std::mt19937 random{1996};

  std::string pick(std::initializer_list<const char*> choices) {
    return *(choices.begin() + random() % choices.size());
  }
  std::string blank() { return random() % 4 ? " " : pick({"", "  ", "\t", " \t", "\v"}); }
  // At most 9 digits: a number beyond 32 bits is unreadable to the patterns as this system reads
  // them, while sscanf would give some value for it (the tests of each line cover that case).
  std::string digits(int usual) {
    const int count = random() % 5 ? usual : static_cast<int>(random() % 10);
    std::string text;
    for (int i = 0; i < count; ++i) text += random() % 40 ? static_cast<char>('0' + random() % 10) : 'x';
    return text;
  }
  std::string number(int usual) { return (random() % 12 ? "" : pick({"+", "-", "x"})) + digits(usual); }
  std::string text(int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) {
      bytes += random() % 8 ? pick({"a", "Z", "0", "\x82", "\xA0", "\xE0", ":", "\x8D", "\xFF"})
                            : pick({" ", "\t", "\v", "\f", "\r", "\x89", "\x8A", "\xA0"});
    }
    return bytes;
  }

  std::string header() {
    std::string line = random() % 20 ? "Message  #" : pick({"Message #", "Message\t#", "Message  ", "Messag"});
    line += (random() % 10 ? "" : blank()) + number(1 + random() % 9);
    line += random() % 10 ? " is from: " : blank() + pick({"is", "was"}) + blank() + pick({"from:", "from"}) + blank();
    line += random() % 10 ? "ZRV0" + digits(4) : text(random() % 12);
    if (random() % 8) line += blank() + text(random() % 20);
    return line;
  }

  std::string time() {
    std::string line = random() % 20 ? "Time: " : pick({"Time:", "Time:  ", "Tim: "});
    const char* separators[] = {"/", "/", " ", ":", ":"};
    for (int i = 0; i < 6; ++i) {
      line += random() % 15 ? digits(2) : number(2);
      if (i < 5) line += random() % 20 ? separators[i] : pick({"-", " ", "", "::"});
    }
    line += random() % 15 ? " Section " : blank() + pick({"Section", "section"}) + blank();
    line += random() % 10 ? number(1 + random() % 2) : number(3);
    line += random() % 10 ? ": " : pick({":", " : ", ":  ", ""});
    if (random() % 8) line += text(random() % 40);
    return line;
  }
};

// %s ends a field at white space only: the other controls below a blank (and DEL) belong to it,
// wherever they stand among its first sixteen bytes.
TEST(RecordLines, ControlsThatAreNoWhiteSpaceStayInTheId) {
  const std::string controls[] = {"\x01", "\x08", "\x0E", "\x1F", "\x7F", "\x01\x02"};
  for (const std::string& control : controls) {
    for (std::size_t at = 0; at <= 16; ++at) {
      std::string id = "ZRV0000000000000";
      id.insert(at, control);
      for (const std::string& after : {std::string(" x"), std::string("\t x"), std::string()}) {
        const std::string header = "Message  #1 is from: " + id + after;
        std::vector<char> read(header.size() + 1), handle(header.size() + 1);
        int number;
        ASSERT_GE(std::sscanf(header.c_str(), "Message  #%d is from: %s %[^\n]", &number, read.data(), handle.data()), 2);
        HeaderFields fields;
        ASSERT_TRUE(parseHeaderLine(header, fields)) << at;
        const std::string whole = read.data();
        EXPECT_EQ(fields.idText.view(), whole.substr(0, cutLength(whole, ID_TEXT_CAPACITY))) << at;
        EXPECT_EQ(fields.handle, after.empty() ? "" : "x") << at;
      }
    }
  }
}

TEST(RecordLines, HostFormReadsAsSscanfReads) {
  NearHostForm lines;
  const auto cut = [](const char* field, std::size_t capacity) {
    std::string text = field;
    return text.substr(0, cutLength(text, capacity));
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string header = lines.header();
    int number;
    std::vector<char> id(header.size() + 1), handle(header.size() + 1);
    const int headerFields = std::sscanf(header.c_str(), "Message  #%d is from: %s %[^\n]", &number, id.data(), handle.data());
    HeaderFields fields;
    ASSERT_EQ(parseHeaderLine(header, fields), headerFields >= 2) << header;
    if (headerFields >= 2) {
      EXPECT_EQ(fields.idText.view(), cut(id.data(), ID_TEXT_CAPACITY)) << header;
      EXPECT_EQ(fields.handle, headerFields >= 3 ? cut(handle.data(), HANDLE_CAPACITY) : "") << header;
    }

    const std::string time = lines.time();
    int stamp[6], board;
    std::vector<char> name(time.size() + 1);
    const int timeFields = std::sscanf(time.c_str(), "Time: %d/%d/%d %d:%d:%d Section %d: %[^\n]", &stamp[0], &stamp[1],
                                       &stamp[2], &stamp[3], &stamp[4], &stamp[5], &board, name.data());
    TimeFields read;
    ASSERT_EQ(parseTimeLine(time, read), timeFields >= 7) << time;
    if (timeFields >= 7) {
      const std::int64_t year = stamp[0] < 70 ? 2000 + std::int64_t{stamp[0]} : 1900 + std::int64_t{stamp[0]};
      EXPECT_EQ(read.time, (DateTime{year, stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]})) << time;
      EXPECT_EQ(read.board, board) << time;
      EXPECT_EQ(read.time.hour, stamp[3]) << time;
      EXPECT_EQ(read.boardName, timeFields >= 8 ? cut(name.data(), BOARD_NAME_CAPACITY) : "") << time;
    }
  }
}

}  // namespace
