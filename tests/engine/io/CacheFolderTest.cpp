/*
 * Exercises CacheFolder on a real temporary directory: payloads are written under a file name and
 * a tag, read back, damaged on disk and written again. The fixture gives each test a fresh root
 * and points the cache at a subfolder that does not exist yet, so the first write has to create
 * it. readBack() folds a read into one string, with a marker for a miss, so hits and misses are
 * compared the same way. Damage is done through pathOf() and plain file system calls, without the
 * cache taking part.
 */
#include "engine/io/CacheFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class CacheFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velorra-cache-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and afterwards
    // pattern holds the real name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    cache = CacheFolder((fs::path(root) / "made-on-write").string());
  }
  void TearDown() override { fs::remove_all(root); }

  std::string readBack(std::size_t maxBytes = 1000) const {
    CacheFolder::Payload payload;
    // The marker differs from an empty string, so a stored payload of zero bytes still counts as a
    // hit.
    return cache.read("a.bin", "TESTTAG1", maxBytes, &payload) ? std::string(payload.data(), payload.size())
                                                               : std::string("<miss>");
  }

  std::string root;
  CacheFolder cache;
  const std::string payload = "some pixels or samples";
};

TEST_F(CacheFolderTest, KeysDependOnEveryPartAndItsBounds) {
  const std::string key = CacheFolder::key({"v1", "text", "32x32"}, ".argb");
  EXPECT_EQ(key, CacheFolder::key({"v1", "text", "32x32"}, ".argb"));
  EXPECT_EQ(key.size(), 16u + 5u);
  // The last two join to the same text as the first key, "v1text32x32", so a key built by plain
  // concatenation would collide here.
  for (const std::string& other :
       {CacheFolder::key({"v2", "text", "32x32"}, ".argb"), CacheFolder::key({"v1", "text", "32x33"}, ".argb"),
        CacheFolder::key({"v1", "tex", "t32x32"}, ".argb"), CacheFolder::key({"v1", "text32x32"}, ".argb")})
    EXPECT_NE(key, other);
}

TEST_F(CacheFolderTest, WritesMakeTheFolderAndReadBackWhole) {
  ASSERT_TRUE(cache.write("a.bin", "TESTTAG1", payload.data(), payload.size()));
  EXPECT_EQ(readBack(), payload);
  // The limit is inclusive: the payload has 22 bytes, so 22 is a hit and 21, further down, is a
  // miss.
  EXPECT_EQ(readBack(payload.size()), payload);
  // Only the file itself is left: the temporary one was renamed into place.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache.folder()), fs::directory_iterator()), 1);
  // Another kind of file, or one larger than the caller takes, is a miss.
  CacheFolder::Payload other;
  EXPECT_FALSE(cache.read("a.bin", "OTHERTAG", 1000, &other));
  EXPECT_EQ(other.data(), nullptr);
  EXPECT_EQ(readBack(payload.size() - 1), "<miss>");
  // An empty payload is a file too.
  ASSERT_TRUE(cache.write("a.bin", "TESTTAG1", "", 0));
  EXPECT_EQ(readBack(), "");
}

TEST_F(CacheFolderTest, DamagedFilesReadAsMissingAndAreWrittenAgain) {
  struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
  };
  const Damage damages[] = {
      {"cut in the header", [](const std::string& p) { fs::resize_file(p, 5); }},
      {"cut in the payload", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
      {"empty", [](const std::string& p) { fs::resize_file(p, 0); }},
      {"longer", [](const std::string& p) { std::ofstream(p, std::ios::app) << "x"; }},
      {"another tag",
       [](const std::string& p) {
         // Opening for in and out keeps the existing bytes, so put() replaces just the first one.
         // The length stays right, and only the content gives the damage away.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.put('Z');
       }},
      {"a FIFO",
       [](const std::string& p) {
         // mkfifo fails on a path that exists, so the file has to go first.
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    ASSERT_TRUE(cache.write("a.bin", "TESTTAG1", payload.data(), payload.size()));
    damage.apply(cache.pathOf("a.bin"));
    EXPECT_EQ(readBack(), "<miss>");
    // The write has to replace whatever the damage left at the path, a FIFO included.
    ASSERT_TRUE(cache.write("a.bin", "TESTTAG1", payload.data(), payload.size()));
    EXPECT_EQ(readBack(), payload);
  }
}

TEST_F(CacheFolderTest, NoFolderOrAnUnusableOneKeepsNothing) {
  const CacheFolder none;
  CacheFolder::Payload out;
  EXPECT_FALSE(none.isEnabled());
  EXPECT_FALSE(none.write("a.bin", "TESTTAG1", "data", 4));
  EXPECT_FALSE(none.read("a.bin", "TESTTAG1", 4, &out));
  // A file where the folder should be.
  const std::string blocker = (fs::path(root) / "file").string();
  std::ofstream(blocker) << "x";
  const CacheFolder blocked((fs::path(blocker) / "cache").string());
  EXPECT_FALSE(blocked.write("a.bin", "TESTTAG1", "data", 4));
  EXPECT_FALSE(blocked.read("a.bin", "TESTTAG1", 4, &out));
}

}  // namespace
}  // namespace engine
