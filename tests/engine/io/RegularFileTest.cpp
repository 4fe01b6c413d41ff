/*
 * Checks RegularFile::read against a table of paths, each with a byte limit and an expected
 * outcome. The fixture makes a temporary directory and removes it afterwards; the test fills it
 * with files, a FIFO, a folder and symbolic links before it builds the table. The same loop then
 * checks the result, the text and the error of each case.
 */
#include "engine/io/RegularFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::RegularFile;

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "regular-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

}  // namespace

// Whatever stands at the path, the read returns at once: a FIFO without a writer or a device
// that never ends would otherwise block or fill memory.
TEST_F(RegularFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
  std::ofstream(path("small"), std::ios::binary) << "0123456789";
  std::ofstream(path("empty"), std::ios::binary);
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(path("folder"));
  // Links are followed: this one is judged as the device behind it, while "link" below reads as
  // the small file.
  std::filesystem::create_symlink("/dev/zero", path("zero"));
  std::filesystem::create_symlink(path("small"), path("link"));
  std::ofstream(path("file"), std::ios::binary) << "x";
  struct Case {
    std::string path;
    std::size_t limit;
    RegularFile::Result result;
    const char* text;   // when read
    const char* error;  // part of the error otherwise
  };
  // The limit is inclusive: the ten bytes of "small" are read at 10 and refused at 9. A path that
  // runs through a regular file, "file/below", counts as missing.
  const Case cases[] = {
      {path("small"), 10, RegularFile::Result::Read, "0123456789", ""},
      {path("link"), 100, RegularFile::Result::Read, "0123456789", ""},
      {path("empty"), 0, RegularFile::Result::Read, "", ""},
      {path("small"), 9, RegularFile::Result::Refused, "", "larger than the 9 bytes"},
      {path("missing"), 10, RegularFile::Result::Missing, "", ""},
      {path("file/below"), 10, RegularFile::Result::Missing, "", ""},
      {path("fifo"), 10, RegularFile::Result::Refused, "", "not a regular file but a FIFO"},
      {path("folder"), 10, RegularFile::Result::Refused, "", "not a regular file but a folder"},
      {path("zero"), 10, RegularFile::Result::Refused, "", "not a regular file but a device"},
      {"/dev/null", 10, RegularFile::Result::Refused, "", "not a regular file but a device"},
  };
  for (const Case& c : cases) {
    // The stale text shows that a read without success clears the output and a successful one
    // replaces it instead of appending.
    std::string text = "left over", error;
    EXPECT_EQ(RegularFile::read(c.path, c.limit, &text, &error), c.result) << c.path;
    if (c.result == RegularFile::Result::Read) {
      EXPECT_EQ(text, c.text) << c.path;
    } else {
      EXPECT_TRUE(text.empty()) << c.path;
    }
    // An empty c.error is found in any string, so this line constrains just the refused cases.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
  }
}
