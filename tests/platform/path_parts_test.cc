// Path splitting and joining: the cases that both systems read alike, then those that Windows reads
// as drives, UNC shares and "\" separators and POSIX as bytes of a name.
#include "platform/path_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(PathParts, SplitsDirectoryBaseNameAndExtension) {
  struct Case {
    std::string path, directory, baseName, extension;
  };
  const Case cases[] = {
      {"MSG.LOG", "", "MSG", ".LOG"},
      {"/var/bbs/MSG.LOG", "/var/bbs/", "MSG", ".LOG"},
      {"MSG", "", "MSG", ""},
      {"logs.d/MSG", "logs.d/", "MSG", ""},
      {"a.b.c", "", "a.b", ".c"},
      {"dir/", "dir/", "", ""},
      {".LOG", "", "", ".LOG"},
#ifdef _WIN32
      {"C:\\BBS\\MSG.LOG", "C:\\BBS\\", "MSG", ".LOG"},
      // A dot in a folder is no extension of the name after it.
      {"C:\\BBS.V2\\MSG", "C:\\BBS.V2\\", "MSG", ""},
      {"C:/BBS.V2/MSG", "C:/BBS.V2/", "MSG", ""},
      {"bbs.d/logs\\MSG", "bbs.d/logs\\", "MSG", ""},
      {"C:MSG.LOG", "C:", "MSG", ".LOG"},
      {"C:", "C:", "", ""},
      {"d:..\\MSG.LOG", "d:..\\", "MSG", ".LOG"},
      {"\\\\host\\bbs\\MSG.LOG", "\\\\host\\bbs\\", "MSG", ".LOG"},
      {"//host.lan/bbs.v2/MSG", "//host.lan/bbs.v2/", "MSG", ""},
      // A UNC share is the root, not a name: its dots are no extension.
      {"\\\\host.lan\\bbs.v2", "\\\\host.lan\\bbs.v2", "", ""},
      // Names are UTF-8 inside: characters whose CP932 trail byte is 0x5C are never cut.
      {"C:\\ソフト\\表計算.能", "C:\\ソフト\\", "表計算", ".能"},
      {"ソ\\表", "ソ\\", "表", ""},
#else
      // "\" and ":" are bytes of a name like any other.
      {"C:\\BBS.V2\\MSG", "", "C:\\BBS", ".V2\\MSG"},
      {"bbs\\MSG.LOG", "", "bbs\\MSG", ".LOG"},
      {"//host/bbs/MSG", "//host/bbs/", "MSG", ""},
#endif
  };
  for (const Case& c : cases) {
    PathParts parts = splitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.baseName, c.baseName) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    EXPECT_EQ(joinPath(parts), c.path);
  }
}

}  // namespace
