// The bundle a fuzzer unpacks into a folder: whatever its bytes, nothing is written outside it.
#include "fuzz/file_bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace budaya::fuzz {
namespace {

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FileBundle, SplitsFilesAndLinksAtTheirMarks) {
  const auto files = unpackBundle(
      "ignored before the first mark\n"
      "@@@ assets/scenes/scenes.json\n{\"scenes\": []}\n"
      "@@@ assets/pictures/a.svg\n<svg>\n @@@ not a mark\n</svg>\n"
      "@@@ assets/scenes/b.json -> scenes.json\n"
      "@@@ last\nno line break at the end");
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].path, "assets/scenes/scenes.json");
  EXPECT_EQ(files[0].bytes, "{\"scenes\": []}");
  // A mark counts only at the start of a line; the line break before a mark belongs to it.
  EXPECT_EQ(files[1].bytes, "<svg>\n @@@ not a mark\n</svg>");
  EXPECT_EQ(files[2].path, "assets/scenes/b.json");
  EXPECT_EQ(files[2].target, "scenes.json");
  EXPECT_EQ(files[3].bytes, "no line break at the end");
}

TEST(FileBundle, LeavesOutEveryPathOrLinkThatCouldReachOutside) {
  const char* outside[] = {"../x", "a/../../x", "/etc/x",      "a//b",   "a/./b", "",
                           "a/",   "a\\..\\b",  "a/b/c/d/e/f", "x\x01y", "~/x"};
  for (const char* path : outside) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(plainPath(path));
    EXPECT_TRUE(unpackBundle(std::string("@@@ ") + path + "\nbytes").empty());
    EXPECT_TRUE(unpackBundle(std::string("@@@ link -> ") + path).empty());
  }
  EXPECT_TRUE(plainPath("assets/voice/recorded/sapaan 2.wav"));
}

TEST(FileBundle, WritesUnderItsFolderOnly) {
  ScratchFolder scratch("test");
  const fs::path root = scratch.fresh() / "root";
  fs::create_directories(root);
  writeBundle(root, unpackBundle("@@@ a/b.txt\nfirst\n"
                                 "@@@ a/b.txt\nsecond\n"            // the later one wins
                                 "@@@ a/b.txt/c\nthrough a file\n"  // cannot be written
                                 "@@@ a/l -> b.txt\n"
                                 "@@@ ../escape\nnever\n"));
  EXPECT_EQ(read(root / "a/b.txt"), "second");
  EXPECT_TRUE(fs::is_symlink(root / "a/l"));
  EXPECT_EQ(read(root / "a/l"), "second");
  EXPECT_FALSE(fs::exists(scratch.path() / "escape"));
  // Emptied for the next input.
  EXPECT_TRUE(fs::is_empty(scratch.fresh()));
}

}  // namespace
}  // namespace budaya::fuzz
