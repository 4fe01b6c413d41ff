#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "TempFolder.h"
#include "engine/prefs/PreferenceFile.h"

using engine::PreferenceFile;
using engine::PreferenceStore;

namespace {

// A quiet log, so tests can check the lines a store reports.
struct Reports {
  Reports() { log.echo = false; }
  const std::vector<engine::Log::Line>& lines() const { return log.lines(); }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const engine::Log::Line& line : log.lines()) {
      if (line.severity == engine::Log::Severity::Error) out.push_back(line.text);
    }
    return out;
  }
  engine::Log log;
};

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> brokenFiles(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
    std::string name = item.path().filename().string();
    if (name.rfind("prefs.json.broken-", 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Opens `store` on the fixture folder and fails the test when that does not work.
  void openStore(PreferenceStore& store) {
    std::string error;
    ASSERT_TRUE(store.open(folder.path(), &error)) << error;
  }

  TempFolder folder;
  Reports reports;
};

}  // namespace

TEST(PreferenceStoreMemory, TypesAndDefaults) {
  Reports reports;
  PreferenceStore store{reports.log};
  EXPECT_FALSE(store.isOpen());
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_EQ(store.getInt("missing", 42), 42);
  EXPECT_EQ(store.getFloat("missing", 1.5f), 1.5f);

  store.setInt("level", 3);
  store.setFloat("Money", 12.5f);
  EXPECT_EQ(store.getInt("level"), 3);
  EXPECT_EQ(store.getFloat("Money"), 12.5f);
  // Reading with the other type gives the default, not a converted value.
  EXPECT_EQ(store.getFloat("level", -1.f), -1.f);
  EXPECT_EQ(store.getInt("Money", -1), -1);
  // Keys are case-sensitive.
  EXPECT_FALSE(store.hasKey("money"));

  // Changing the type of a key replaces the value.
  store.setFloat("level", 3.f);
  EXPECT_EQ(store.getInt("level", -1), -1);
  EXPECT_EQ(store.getFloat("level"), 3.f);
  ASSERT_EQ(store.entries().size(), 2u);
  EXPECT_EQ(store.entries()[0].key, "Money");
  EXPECT_EQ(store.entries()[1].type, PreferenceStore::ValueType::Float);
}

TEST(PreferenceStoreMemory, HasDeleteAndDeleteAll) {
  Reports reports;
  PreferenceStore store{reports.log};
  store.deleteKey("missing");
  store.deleteAll();
  EXPECT_FALSE(store.isDirty()) << "removing nothing is no change";

  store.setInt("a", 1);
  store.setFloat("b", 2.f);
  EXPECT_TRUE(store.hasKey("a"));
  store.deleteKey("a");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("a", 9), 9);
  EXPECT_TRUE(store.hasKey("b"));
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_TRUE(store.entries().empty());
}

TEST(PreferenceStoreMemory, RefusesKeysAndFloatsTheFileCannotHold) {
  Reports reports;
  PreferenceStore store{reports.log};
  std::string error;
  TempFolder folder;
  ASSERT_TRUE(store.open(folder.path(), &error)) << error;

  store.setInt(
      "bad\xff"
      "key",
      1);
  store.setFloat("nan", std::nanf(""));
  store.setFloat("inf", std::numeric_limits<float>::infinity());
  EXPECT_FALSE(
      store.hasKey("bad\xff"
                   "key"));
  EXPECT_FALSE(store.hasKey("nan"));
  EXPECT_FALSE(store.hasKey("inf"));
  EXPECT_FALSE(store.isDirty());
  ASSERT_EQ(reports.errors().size(), 3u);
  EXPECT_TRUE(contains(reports.errors()[0], "not valid UTF-8 (bytes 62 61 64 ff"));
  EXPECT_TRUE(contains(reports.errors()[1], "NaN"));
  EXPECT_TRUE(contains(reports.errors()[2], "infinite"));
}

TEST_F(PreferenceStoreTest, SurvivesReopen) {
  const std::string unicodeKey =
      "Gr\xc3\xb6\xc3\x9f"
      "e \xd8\xa7\xd9\x84\xd9\x85\xd8\xa7\xd9\x84";
  const std::string awkwardKey = std::string("\"quoted\" \\ \n\0end", 17);
  {
    PreferenceStore store{reports.log};
    openStore(store);
    store.setInt("currentLevel", 3);
    store.setInt("lowest", std::numeric_limits<int32_t>::min());
    store.setFloat("Money", 0.1f);
    store.setFloat("minusZero", -0.f);
    store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.setInt(unicodeKey, 7);
    store.setFloat(awkwardKey, -1e30f);
    store.setInt("", 5);
    store.setInt("deleted", 1);
    store.deleteKey("deleted");
  }  // the destructor flushes
  EXPECT_TRUE(contains(folder.read("prefs.json"), "\"currentLevel\": {\"type\": \"int\", \"value\": 3}"));

  PreferenceStore store{reports.log};
  openStore(store);
  EXPECT_FALSE(store.isDirty());
  EXPECT_EQ(store.getInt("currentLevel"), 3);
  EXPECT_EQ(store.getInt("lowest"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(bitsOf(store.getFloat("Money")), bitsOf(0.1f));
  EXPECT_EQ(bitsOf(store.getFloat("minusZero", 1.f)), bitsOf(-0.f));
  EXPECT_EQ(bitsOf(store.getFloat("tiny")), bitsOf(std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(store.getInt(unicodeKey), 7);
  EXPECT_EQ(store.getFloat(awkwardKey), -1e30f);
  EXPECT_EQ(store.getInt("", -1), 5);
  EXPECT_FALSE(store.hasKey("deleted"));
  EXPECT_EQ(store.entries().size(), 8u);
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PreferenceStoreTest, UnchangedWritesCauseNoDiskWrite) {
  PreferenceStore store{reports.log};
  openStore(store);
  store.setInt("score", 10);
  store.setFloat("volume", 0.75f);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.diskWrites(), 1u);

  for (int i = 0; i < 100; ++i) {
    store.setInt("score", 10);
    store.setFloat("volume", 0.75f);
    store.tick(10.0 + i);
  }
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.isDirty());
  EXPECT_EQ(store.diskWrites(), 1u);

  // Each of these differs from what is stored, though some compare equal as numbers.
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"int to float of the same number", [&] { store.setFloat("score", 10.f); }},
      {"float to int of the same number", [&] { store.setInt("score", 10); }},
      {"zero to minus zero",
       [&] {
         store.setFloat("volume", 0.f);
         store.flush();
         store.setFloat("volume", -0.f);
       }},
      {"new key", [&] { store.setInt("other", 0); }},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_TRUE(store.isDirty()) << change.what;
    ASSERT_TRUE(store.flush());
  }
}

TEST_F(PreferenceStoreTest, TickWritesAtMostOncePerSecond) {
  PreferenceStore store{reports.log};
  openStore(store);
  store.tick(0.0);
  EXPECT_EQ(store.diskWrites(), 0u) << "nothing to write";

  store.setInt("n", 1);
  store.tick(0.1);
  EXPECT_EQ(store.diskWrites(), 1u) << "the first change is written at once";

  store.setInt("n", 2);
  store.tick(0.5);
  store.tick(1.09);
  EXPECT_EQ(store.diskWrites(), 1u);
  EXPECT_TRUE(store.isDirty());
  store.tick(1.1);
  EXPECT_EQ(store.diskWrites(), 2u);
  EXPECT_FALSE(store.isDirty());

  store.tick(5.0);
  EXPECT_EQ(store.diskWrites(), 2u) << "clean: nothing to write";
  store.setInt("n", 3);
  store.tick(5.01);
  EXPECT_EQ(store.diskWrites(), 3u) << "more than a second since the last write";

  // flush() does not wait for the interval, and restarts it.
  store.setInt("n", 4);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.diskWrites(), 4u);
  store.setInt("n", 5);
  store.tick(5.5);
  EXPECT_EQ(store.diskWrites(), 4u);
  store.tick(6.01);
  EXPECT_EQ(store.diskWrites(), 5u);

  PreferenceStore reread{reports.log};
  store.close();
  openStore(reread);
  EXPECT_EQ(reread.getInt("n"), 5);
}

TEST_F(PreferenceStoreTest, ValuesSetBeforeOpenWinOverTheFile) {
  {
    PreferenceStore store{reports.log};
    openStore(store);
    store.setInt("a", 1);
    store.setInt("b", 2);
  }
  PreferenceStore store{reports.log};
  store.setInt("a", 5);
  openStore(store);
  EXPECT_EQ(store.getInt("a"), 5);
  EXPECT_EQ(store.getInt("b"), 2);
  EXPECT_TRUE(store.isDirty());
  ASSERT_TRUE(store.close());
  EXPECT_TRUE(contains(folder.read("prefs.json"), "\"a\": {\"type\": \"int\", \"value\": 5}"));

  PreferenceStore same{reports.log};
  same.setInt("b", 2);
  openStore(same);
  EXPECT_FALSE(same.isDirty()) << "the file already holds this value";
}

// A writer killed at any moment leaves the old or the new complete file. The child writes a
// file of ~200 keys that all hold the same counter, as fast as it can, until killed.
TEST_F(PreferenceStoreTest, WriterKilledMidWriteLeavesAWholeFile) {
  std::mt19937 random(1234);
  int32_t lastSeen = 0;
  int roundsWithData = 0;
  int roundsKilledMidWrite = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PreferenceStore store{reports.log};
      if (!store.open(folder.path(), nullptr)) _exit(3);
      for (int32_t n = store.getInt("counter") + 1;; ++n) {
        store.setInt("counter", n);
        store.setFloat("half", float(n) * 0.5f);
        for (int k = 0; k < 200; ++k) store.setInt("pad/" + std::to_string(k), n);
        store.flush();
      }
    }
    usleep(useconds_t(1000 + random() % 20000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    if (!folder.exists("prefs.json")) continue;
    std::vector<PreferenceStore::Entry> entries;
    std::string error;
    ASSERT_TRUE(PreferenceFile::decode(folder.read("prefs.json"), &entries, &error))
        << "round " << round << ": " << error;
    ASSERT_EQ(entries.size(), 202u);
    int32_t counter = -1;
    for (const auto& entry : entries) {
      if (entry.key == "counter") counter = entry.intValue;
    }
    for (const auto& entry : entries) {
      if (entry.key == "half") {
        EXPECT_EQ(entry.floatValue, float(counter) * 0.5f);
      } else {
        EXPECT_EQ(entry.intValue, counter) << entry.key;
      }
    }
    EXPECT_GE(counter, lastSeen) << "a flushed value was lost";
    lastSeen = counter;
    ++roundsWithData;

    if (folder.exists("prefs.json.tmp")) ++roundsKilledMidWrite;
    PreferenceStore check{reports.log};
    openStore(check);
    EXPECT_EQ(check.getInt("counter"), counter);
    EXPECT_FALSE(folder.exists("prefs.json.tmp")) << "open() removes the unfinished write";
  }
  EXPECT_GT(roundsWithData, 0);
  std::printf("killed %d of 25 writers between creating and renaming the temporary file\n", roundsKilledMidWrite);
  EXPECT_TRUE(reports.errors().empty());
  EXPECT_TRUE(brokenFiles(folder).empty());
}

TEST_F(PreferenceStoreTest, BrokenFileIsKeptAsideAndReported) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"{\"format\": 1, \"values\": {\"a\": {\"type\": \"int\", \"value\": 1}", "line 1, column 58"},
      {"{\"format\": 7, \"values\": {}}", "format 7 is not supported"},
      {"", "line 1, column 1"},
  };
  // All cases run in one folder within a second or so: each broken file must get its own name.
  for (size_t i = 0; i < std::size(cases); ++i) {
    folder.write("prefs.json", cases[i].text);
    Reports caseReports;
    PreferenceStore store{caseReports.log};
    std::string error;
    ASSERT_TRUE(store.open(folder.path(), &error)) << error;
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(folder.exists("prefs.json"));

    ASSERT_EQ(brokenFiles(folder).size(), i + 1);
    ASSERT_EQ(caseReports.errors().size(), 1u);
    const std::string line = caseReports.errors()[0];
    EXPECT_TRUE(contains(line, folder.file("prefs.json") + " is broken")) << line;
    EXPECT_TRUE(contains(line, cases[i].reason)) << line;
    // The line names the file the text was kept in, and that file holds the text unchanged.
    bool found = false;
    for (const std::string& name : brokenFiles(folder)) {
      if (contains(line, folder.file(name)) && folder.read(name) == cases[i].text) found = true;
    }
    EXPECT_TRUE(found) << line;

    // The store works on: the next write starts a fresh file.
    store.setInt("fresh", 1);
    ASSERT_TRUE(store.close());
    EXPECT_TRUE(folder.exists("prefs.json"));
    std::filesystem::remove(folder.file("prefs.json"));
  }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsLeftAlone) {
  // A folder where the file should be cannot be read: open() refuses rather than replace it.
  std::filesystem::create_directory(folder.file("prefs.json"));
  PreferenceStore store{reports.log};
  std::string error;
  EXPECT_FALSE(store.open(folder.path(), &error));
  EXPECT_TRUE(contains(error, folder.file("prefs.json"))) << error;
  EXPECT_FALSE(store.isOpen());
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("prefs.json")));

  // The refused store did not keep the lock.
  std::filesystem::remove(folder.file("prefs.json"));
  PreferenceStore next{reports.log};
  openStore(next);
}

TEST_F(PreferenceStoreTest, StaleTemporaryFileIsRemoved) {
  folder.write("prefs.json", R"({"format":1,"values":{"a":{"type":"int","value":4}}})");
  folder.write("prefs.json.tmp", "{\"format\":1,\"val");
  PreferenceStore store{reports.log};
  openStore(store);
  EXPECT_EQ(store.getInt("a"), 4);
  EXPECT_FALSE(folder.exists("prefs.json.tmp"));
  EXPECT_TRUE(reports.errors().empty());
  ASSERT_EQ(reports.lines().size(), 1u);
  EXPECT_TRUE(contains(reports.lines()[0].text, "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, SecondOpenerIsRefused) {
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store{reports.log};
    char answer = store.open(folder.path(), nullptr) ? 'y' : 'n';
    if (write(toParent[1], &answer, 1) != 1) _exit(2);
    char go;
    if (read(toChild[0], &go, 1) != 1) _exit(2);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(toParent[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');

  PreferenceStore store{reports.log};
  std::string error;
  EXPECT_FALSE(store.open(folder.path(), &error));
  EXPECT_FALSE(store.isOpen());
  EXPECT_EQ(error, "the stored preferences in " + folder.path() +
                       " are in use by another running copy of the game (pid " + std::to_string(child) + ")");
  // The refused store still works in memory and never touches the folder.
  store.setInt("a", 1);
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(folder.exists("prefs.json"));

  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);

  EXPECT_TRUE(store.open(folder.path(), &error)) << error;
  // A second store in the same process is refused too.
  PreferenceStore second{reports.log};
  EXPECT_FALSE(second.open(folder.path(), &error));
  EXPECT_TRUE(contains(error, "pid " + std::to_string(getpid()))) << error;
  EXPECT_FALSE(store.open(folder.path(), &error)) << "already open";
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeMadeIsReported) {
  folder.write("plainFile", "x");
  const std::string paths[] = {folder.file("plainFile"), folder.file("plainFile/sub"), ""};
  for (const std::string& path : paths) {
    PreferenceStore store{reports.log};
    std::string error;
    EXPECT_FALSE(store.open(path, &error)) << path;
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(error.empty());
    if (!path.empty()) {
      EXPECT_TRUE(contains(error, path)) << error;
    }
  }
  EXPECT_EQ(folder.read("plainFile"), "x");
}

TEST_F(PreferenceStoreTest, WriteFailureIsReportedAndRetried) {
  PreferenceStore store{reports.log};
  openStore(store);
  std::filesystem::remove_all(folder.path());

  store.setInt("a", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.isDirty());
  ASSERT_EQ(reports.errors().size(), 1u);
  EXPECT_TRUE(contains(reports.errors()[0], folder.file("prefs.json.tmp"))) << reports.errors()[0];

  // tick() retries once a second and does not repeat the same error every time.
  for (int i = 0; i < 5; ++i) store.tick(10.0 + i * 1.5);
  EXPECT_EQ(reports.errors().size(), 1u);
  EXPECT_EQ(store.diskWrites(), 0u);

  std::filesystem::create_directory(folder.path());
  store.tick(20.0);
  EXPECT_EQ(store.diskWrites(), 1u);
  EXPECT_FALSE(store.isDirty());
  EXPECT_TRUE(contains(reports.lines().back().text, "works again"));
  EXPECT_TRUE(folder.exists("prefs.json"));
}

TEST(PreferenceStoreFolder, DefaultFolderFollowsXdgDataHome) {
  struct Case {
    const char* dataHome;  // null: unset
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data", "/home/ann", "/data/velorra"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/velorra"},
      {"", "/home/ann", "/home/ann/.local/share/velorra"},
      {nullptr, "/home/bob", "/home/bob/.local/share/velorra"},
  };
  const char* savedData = getenv("XDG_DATA_HOME");
  const char* savedHome = getenv("HOME");
  const std::string oldData = savedData ? savedData : "";
  const std::string oldHome = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    if (c.dataHome) {
      setenv("XDG_DATA_HOME", c.dataHome, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(PreferenceStore::defaultFolder("velorra"), c.expected);
  }
  savedData ? setenv("XDG_DATA_HOME", oldData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}
