// Path splitting and joining by Linux rules.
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
