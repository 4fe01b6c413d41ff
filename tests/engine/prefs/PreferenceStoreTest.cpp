/*
 * Exercises a key-value store of ints and floats that works in memory and, once opened on a
 * folder, is kept there as prefs.json with a copy named prefs.last-good.json. The tests without a
 * fixture build their own log, while the fixture tests share one temporary folder and one log, so
 * a value written by one store can be read back by the next. The usual path is to open, set
 * values, write them through flush(), tick() or close(), and then reopen the folder or decode the
 * file and compare both the values and the logged lines. A folder admits one open store at a time,
 * so a store has to be closed or destroyed before another opens the same folder. The crash and
 * locking tests use a forked child as the other running copy.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "TempFolder.h"
#include "engine/prefs/PreferenceFile.h"

using engine::PreferenceFile;
using engine::PreferenceStore;

namespace {

// A quiet log, so tests can check the lines a store reports.
struct Reports {
  Reports() { log.echo = false; }
  const std::vector<engine::Log::Line>& lines() const { return log.lines(); }
  // Keeps the order of logging, so a test can match index 0, 1, 2 to its own calls. Warnings are
  // left out; tests that care about them look at lines().
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const engine::Log::Line& line : log.lines()) {
      if (line.severity == engine::Log::Severity::Error) out.push_back(line.text);
    }
    return out;
  }
  engine::Log log;
};

// Compares floats by representation, since == cannot tell 0.f from -0.f: their bits are 0 and
// 0x80000000. Copying through memcpy avoids the undefined behaviour of reading a float through an
// integer pointer.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Finds the damaged files a store has set aside, by name prefix; rfind with position 0 matches at
// the start of the name and nowhere else. A directory iterator gives no fixed order, hence the
// sort.
std::vector<std::string> brokenFiles(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
    std::string name = item.path().filename().string();
    if (name.rfind("prefs.json.broken-", 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// GoogleTest builds a new fixture object for each test, so no file or log line carries over. The
// folder and log are members and therefore outlive the stores local to a test body, whose
// destructors may still write and report.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Opens `store` on the fixture folder and fails the test when that does not work.
  void openStore(PreferenceStore& store) {
    std::string error;
    // A failed ASSERT returns from this helper and not from the calling test, which then runs on
    // with a store that is not open.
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
  // The default -1 differs from both 12 and 0, so a truncated value or a plain zero would be
  // noticed.
  EXPECT_EQ(store.getInt("Money", -1), -1);
  // Keys are case-sensitive.
  EXPECT_FALSE(store.hasKey("money"));

  // Changing the type of a key replaces the value.
  store.setFloat("level", 3.f);
  EXPECT_EQ(store.getInt("level", -1), -1);
  EXPECT_EQ(store.getFloat("level"), 3.f);
  // Retyping "level" must leave two entries, not three. The expected order fits a bytewise sort of
  // the keys: 'M' is 77 and 'l' is 108, so "Money" comes first although "level" was set first.
  ASSERT_EQ(store.entries().size(), 2u);
  EXPECT_EQ(store.entries()[0].key, "Money");
  EXPECT_EQ(store.entries()[1].type, PreferenceStore::ValueType::Float);
}

TEST(PreferenceStoreMemory, HasDeleteAndDeleteAll) {
  Reports reports;
  PreferenceStore store{reports.log};
  // Deleting an absent key and clearing an empty store are both allowed, and neither may mark the
  // store as changed, or the next tick would write for nothing.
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
  // The store is opened on a real folder here, so the isDirty() check below speaks about a store
  // that could write.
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
  // A refused value is dropped whole: it makes no entry, causes no write, and leaves just its
  // error line.
  EXPECT_FALSE(store.isDirty());
  ASSERT_EQ(reports.errors().size(), 3u);
  // The errors come in the order of the calls. The key is shown as hex bytes, where 62 61 64 is
  // "bad" and ff is the byte that cannot occur in UTF-8.
  EXPECT_TRUE(contains(reports.errors()[0], "not valid UTF-8 (bytes 62 61 64 ff"));
  EXPECT_TRUE(contains(reports.errors()[1], "NaN"));
  EXPECT_TRUE(contains(reports.errors()[2], "infinite"));
}

TEST_F(PreferenceStoreTest, SurvivesReopen) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows: "\x9fe" would be read as one escape too large for a char.
  const std::string unicodeKey =
      "Gr\xc3\xb6\xc3\x9f"
      "e \xd8\xa7\xd9\x84\xd9\x85\xd8\xa7\xd9\x84";
  // The explicit length is needed because building from a bare pointer stops at the first NUL. The
  // literal has 16 characters and 17 also takes in its terminator, so the key holds one NUL in the
  // middle and one at its end.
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
    // The empty string is an ordinary key and has to survive the file like the others.
    store.setInt("", 5);
    store.setInt("deleted", 1);
    store.deleteKey("deleted");
  }  // the destructor flushes
  // This pins the exact spacing of the written text, on which the damage cases further down also
  // rely when they search for parts of it.
  EXPECT_TRUE(contains(folder.read("prefs.json"), "\"currentLevel\": {\"type\": \"int\", \"value\": 3}"));

  PreferenceStore store{reports.log};
  openStore(store);
  EXPECT_FALSE(store.isDirty());
  EXPECT_EQ(store.getInt("currentLevel"), 3);
  EXPECT_EQ(store.getInt("lowest"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(bitsOf(store.getFloat("Money")), bitsOf(0.1f));
  // The default 1.f has other bits than either zero, so a lost key cannot pass for a stored minus
  // zero.
  EXPECT_EQ(bitsOf(store.getFloat("minusZero", 1.f)), bitsOf(-0.f));
  EXPECT_EQ(bitsOf(store.getFloat("tiny")), bitsOf(std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(store.getInt(unicodeKey), 7);
  EXPECT_EQ(store.getFloat(awkwardKey), -1e30f);
  EXPECT_EQ(store.getInt("", -1), 5);
  EXPECT_FALSE(store.hasKey("deleted"));
  // Nine keys were set and one of them deleted again, which leaves eight.
  EXPECT_EQ(store.entries().size(), 8u);
  // Both stores share this log, so an ordinary write and reload must not produce even a warning.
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
    // The times run from 10 to 109 in steps of a full second, so the write interval cannot be what
    // holds a write back; it has to be the unchanged values.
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
  // The cases run in order on one store and build on each other: the first turns "score" into a
  // float, and the second turns it back into an int. The flush after each case makes the next
  // isDirty() answer for that case alone.
  const Change changes[] = {
      {"int to float of the same number", [&] { store.setFloat("score", 10.f); }},
      {"float to int of the same number", [&] { store.setInt("score", 10); }},
      {"zero to minus zero",
       [&] {
         store.setFloat("volume", 0.f);
         store.flush();
         // The zero was flushed just before, so the sign bit is the one thing left that can make
         // the store dirty. Detecting a change with == would miss it.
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
  // A tick with nothing to write must not start the interval, or the change at 0.1 would have to
  // wait until 1.0.
  store.tick(0.0);
  EXPECT_EQ(store.diskWrites(), 0u) << "nothing to write";

  store.setInt("n", 1);
  store.tick(0.1);
  EXPECT_EQ(store.diskWrites(), 1u) << "the first change is written at once";

  store.setInt("n", 2);
  // The last write was at 0.1, so 0.5 and 1.09 are 0.4 and 0.99 seconds later and still too early,
  // while 1.1 completes the second.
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
  // The last tick before the flush was at 5.01, so 5.5 is 0.49 seconds later and must wait, and
  // 6.01 is a full second later and may write.
  store.tick(5.5);
  EXPECT_EQ(store.diskWrites(), 4u);
  store.tick(6.01);
  EXPECT_EQ(store.diskWrites(), 5u);

  PreferenceStore reread{reports.log};
  // Closing has to come before the reopen, because the folder stays locked for as long as the
  // first store is open.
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
  // Setting before opening stands for a game that stores values early. On opening, the two sets
  // are merged by key: "a" stays 5 from memory, "b" comes in as 2 from the file, and the store is
  // dirty because the file still says 1 for "a".
  store.setInt("a", 5);
  openStore(store);
  EXPECT_EQ(store.getInt("a"), 5);
  EXPECT_EQ(store.getInt("b"), 2);
  EXPECT_TRUE(store.isDirty());
  // This writes the merged values and also frees the folder, which the store opened below needs.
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
  // The fixed seed repeats the same list of delays in each run, though the point a writer has
  // reached when it is killed still depends on the machine.
  std::mt19937 random(1234);
  int32_t lastSeen = 0;
  int roundsWithData = 0;
  int roundsKilledMidWrite = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // From here the child works on its own copy of the log, so its lines never reach the
      // parent's reports. The checks on reports at the end cover just the stores opened by the
      // parent.
      PreferenceStore store{reports.log};
      // _exit ends the child without running the test framework's cleanup a second time. The
      // parent then sees a normal exit instead of a signal and fails with that status.
      if (!store.open(folder.path(), nullptr)) _exit(3);
      // Counting goes on from the stored value, so the counter rises across all rounds and a later
      // file with a smaller number would show a loss. The loop has no end; the kill is the way
      // out.
      for (int32_t n = store.getInt("counter") + 1;; ++n) {
        store.setInt("counter", n);
        store.setFloat("half", float(n) * 0.5f);
        for (int k = 0; k < 200; ++k) store.setInt("pad/" + std::to_string(k), n);
        // All 202 keys are set before this flush, and nothing else writes in between, so every
        // file that reaches the disk holds one single counter throughout.
        store.flush();
      }
    }
    // On a loaded machine the first writer may need far longer than the kill delay to write
    // anything at all: wait for its first file, so every round after has data to keep.
    for (int waited = 0; round == 0 && !folder.exists("prefs.json") && waited < 20000; ++waited) usleep(1000);
    // The delay lies between 1 ms and just under 21 ms. SIGKILL cannot be caught, so the child
    // gets no chance to finish a write or run a destructor.
    usleep(useconds_t(1000 + random() % 20000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    if (!folder.exists("prefs.json")) continue;
    PreferenceFile::Contents contents;
    std::string error;
    ASSERT_TRUE(PreferenceFile::decode(folder.read("prefs.json"), &contents, &error))
        << "round " << round << ": " << error;
    EXPECT_TRUE(contents.intact()) << "round " << round;
    const std::vector<PreferenceStore::Entry>& entries = contents.entries;
    // The count is "counter", "half" and 200 "pad/" keys. A file with fewer entries would be a
    // partial one, even if it parsed.
    ASSERT_EQ(entries.size(), 202u);
    int32_t counter = -1;
    for (const auto& entry : entries) {
      if (entry.key == "counter") counter = entry.intValue;
    }
    for (const auto& entry : entries) {
      if (entry.key == "half") {
        // Exact comparison is right here, because both sides come from the same float calculation
        // on the same integer.
        EXPECT_EQ(entry.floatValue, float(counter) * 0.5f);
      } else {
        EXPECT_EQ(entry.intValue, counter) << entry.key;
      }
    }
    // A kill may cost the batch being written, but not one already in place, so the number may
    // stay equal between rounds but must not fall.
    EXPECT_GE(counter, lastSeen) << "a flushed value was lost";
    lastSeen = counter;
    ++roundsWithData;

    // A leftover temporary file shows that the kill fell inside a write. The number is printed and
    // not asserted, since it depends on timing.
    if (folder.exists("prefs.json.tmp")) ++roundsKilledMidWrite;
    // The killed child no longer holds the folder, so the parent can open it. This store is
    // destroyed at the end of the round, before the next child is forked and needs the folder
    // itself.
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
  // The first text is 57 characters long and lacks two closing braces, so the error is at column
  // 58, just past the end; the empty text fails at column 1 for the same reason. The middle text
  // parses but has a format number the store refuses.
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
    // A broken file is no reason for open() to fail: the store starts empty and the damage is told
    // through the log.
    ASSERT_TRUE(store.open(folder.path(), &error)) << error;
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(folder.exists("prefs.json"));

    // Files set aside by earlier cases stay in the folder, so case i finds i + 1 of them.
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
    EXPECT_EQ(folder.read("prefs.last-good.json"), folder.read("prefs.json"));
    // Both files go, so that the next case starts without a good copy. With one left, the store
    // would load "fresh" from it and the check for no entries would fail.
    std::filesystem::remove(folder.file("prefs.json"));
    std::filesystem::remove(folder.file("prefs.last-good.json"));
  }
}

// A store the game wrote, then damaged on disk in one way or another: the last good copy
// loads, the damaged file is kept aside, and one error line says what was recovered.
TEST_F(PreferenceStoreTest, DamagedStoreLoadsItsLastGoodCopy) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* reason;  // part of the line
  };
  // Builds a damage function that swaps the first match of one text for another. The strings are
  // captured by copy because the temporaries passed in are gone when the function runs. The text
  // must occur in the file: otherwise find() gives npos and replace() throws, so a changed file
  // layout cannot go unnoticed.
  auto replaceText = [](const std::string& from, const std::string& to) {
    return [from, to](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      s.replace(s.find(from), from.size(), to);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << s;
    };
  };
  // The first two edits leave valid JSON with a wrong value or key, which the checksum alone
  // reveals. The third breaks the syntax, so the reason is a position, and the fourth is traced to
  // the entry by name.
  const Case cases[] = {
      {"a flipped digit that still parses", replaceText("12.5", "13.5"), "checksum does not match"},
      {"a flipped key", replaceText("skulls", "skulms"), "checksum does not match"},
      {"cut short", replaceText("\"currentLevel\"", "\"curr"), "line "},
      {"one entry of the wrong type", replaceText("\"value\": 3}", "\"value\": \"3\"}"), "value \"currentLevel\""},
      {"a FIFO in its place",
       [](const std::string& path) {
         // The file has to go first, as mkfifo fails on a path that exists. Opening a FIFO for
         // reading normally blocks until a writer appears, so the store has to look at the kind of
         // file before it reads.
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       },
       "(not a regular file but a FIFO)"},
      {"a folder in its place",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       "(not a regular file but a folder)"},
      {"grown past the size limit",
       [](const std::string& path) {
         // The file already holds the store's text, so adding maxFileBytes spaces exceeds the
         // limit by the length of that text.
         std::ofstream(path, std::ios::binary | std::ios::app) << std::string(PreferenceFile::maxFileBytes, ' ');
       },
       "(larger than the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder caseFolder;
    {
      // The inner scope matters: the destructor writes prefs.json and its good copy, and the
      // damage must come after that or it would be overwritten.
      PreferenceStore store{reports.log};
      ASSERT_TRUE(store.open(caseFolder.path(), nullptr));
      store.setFloat("Money", 12.5f);
      store.setInt("currentLevel", 3);
      store.setInt("skulls", 40);
    }
    c.damage(caseFolder.file("prefs.json"));

    Reports caseReports;
    PreferenceStore store{caseReports.log};
    std::string error;
    ASSERT_TRUE(store.open(caseFolder.path(), &error)) << error;
    EXPECT_EQ(store.getFloat("Money"), 12.5f);
    EXPECT_EQ(store.getInt("currentLevel"), 3);
    EXPECT_EQ(store.getInt("skulls"), 40);
    ASSERT_EQ(caseReports.errors().size(), 1u);
    const std::string line = caseReports.errors()[0];
    EXPECT_TRUE(contains(line, caseFolder.file("prefs.json") + " is broken")) << line;
    EXPECT_TRUE(contains(line, c.reason)) << line;
    EXPECT_TRUE(contains(line, "loaded the 3 values of its last good copy " + caseFolder.file("prefs.last-good.json")))
        << line;
    // The damaged file is kept, named in the line; the store is written whole again.
    ASSERT_EQ(brokenFiles(caseFolder).size(), 1u);
    EXPECT_TRUE(contains(line, caseFolder.file(brokenFiles(caseFolder)[0]))) << line;
    // The recovered values are in memory while prefs.json has been moved away, so the store must
    // count as changed for the next write to put the file back.
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.close());
    PreferenceFile::Contents contents;
    ASSERT_TRUE(PreferenceFile::decode(caseFolder.read("prefs.json"), &contents, &error)) << error;
    EXPECT_TRUE(contents.intact());
    EXPECT_EQ(contents.entries.size(), 3u);
  }
}

TEST_F(PreferenceStoreTest, MissingStoreLoadsItsLastGoodCopy) {
  {
    PreferenceStore store{reports.log};
    openStore(store);
    store.setInt("skulls", 40);
  }
  // As after a run that kept a damaged file aside and was killed before it wrote again.
  std::filesystem::remove(folder.file("prefs.json"));
  Reports again;
  PreferenceStore store{again.log};
  openStore(store);
  EXPECT_EQ(store.getInt("skulls"), 40);
  EXPECT_TRUE(again.errors().empty());
  ASSERT_EQ(again.lines().size(), 1u);
  // A missing file with a good copy at hand is a warning, not an error, because no damaged data
  // was found and nothing had to be set aside.
  EXPECT_EQ(again.lines()[0].severity, engine::Log::Severity::Warning);
  EXPECT_TRUE(contains(again.lines()[0].text, "prefs.json is missing and loaded the 1 value of its last good copy"))
      << again.lines()[0].text;
}

// Without a good copy, the values that still read are kept: one damaged entry costs that
// entry alone, never every value.
TEST_F(PreferenceStoreTest, WithoutAGoodCopyTheValuesThatReadAreKept) {
  struct Case {
    const char* what;
    const char* store;
    const char* lastGood;  // null: none
    const char* said;
  };
  const std::string older =
      R"({"format": 1, "values": {"Money": {"type": "float", "value": 12.5}, "currentLevel": {"type": "int", "value": "x"}, "skulls": {"type": "int", "value": 40}}})";
  // Each entry gives key, type, int value and float value, and the number that does not belong to
  // the type is left at zero. encode() adds a checksum, so the edit below makes a file that parses
  // but no longer matches it.
  const std::string checksummed = PreferenceFile::encode(
      {{"Money", PreferenceStore::ValueType::Float, 0, 12.5f}, {"skulls", PreferenceStore::ValueType::Int, 40, 0.f}});
  std::string flipped = checksummed;
  flipped.replace(flipped.find("40"), 2, "41");
  // Together the cases show the order of fallbacks: readable entries of the store are used when no
  // good copy will do, and entries of the copy when the store itself, here a lone brace, yields
  // nothing. The c_str() pointers stay valid because the strings above outlive the array and are
  // not changed again.
  const Case cases[] = {
      {"an older store with one entry of the wrong type", older.c_str(), nullptr,
       "loaded the 2 values that still read from it"},
      {"a flipped value and a broken copy", flipped.c_str(), "{\"format\": 1, \"val",
       "loaded the 2 values that still read from it"},
      {"a broken store and a copy with a bad entry", "{", older.c_str(), "loaded the 2 values that still read from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder caseFolder;
    caseFolder.write("prefs.json", c.store);
    if (c.lastGood) caseFolder.write("prefs.last-good.json", c.lastGood);
    Reports caseReports;
    PreferenceStore store{caseReports.log};
    std::string error;
    ASSERT_TRUE(store.open(caseFolder.path(), &error)) << error;
    EXPECT_EQ(store.getFloat("Money"), 12.5f);
    // The number can differ between the cases, so this just asks that the entry was kept; a
    // missing key would read as 0.
    EXPECT_NE(store.getInt("skulls"), 0);
    EXPECT_FALSE(store.hasKey("currentLevel"));
    ASSERT_EQ(caseReports.errors().size(), 1u);
    EXPECT_TRUE(contains(caseReports.errors()[0], c.said)) << caseReports.errors()[0];
    // Every damaged file is kept aside.
    size_t kept = 0;
    for (const auto& item : std::filesystem::directory_iterator(caseFolder.path()))
      kept += contains(item.path().filename().string(), ".broken-");
    // Where a case supplies a last good copy, that copy is damaged as well, so two files are set
    // aside instead of one.
    EXPECT_EQ(kept, c.lastGood ? 2u : 1u);
  }
}

// A store written before checksums (and a file edited by hand without its checksum) loads as
// it is, and gets a checksum and a last good copy at its next write.
TEST_F(PreferenceStoreTest, StoreWithoutAChecksumLoadsAndGetsOneAtItsNextWrite) {
  folder.write("prefs.json", R"({"format": 1, "values": {"skulls": {"type": "int", "value": 40}}})");
  PreferenceStore store{reports.log};
  openStore(store);
  EXPECT_EQ(store.getInt("skulls"), 40);
  // Loading a file without a checksum does not by itself cause a rewrite; the checksum comes with
  // the next real change.
  EXPECT_FALSE(store.isDirty());
  EXPECT_TRUE(reports.lines().empty());
  store.setInt("skulls", 41);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(contains(folder.read("prefs.json"), "\"checksum\": \"crc32:"));
  EXPECT_EQ(folder.read("prefs.last-good.json"), folder.read("prefs.json"));
  EXPECT_TRUE(brokenFiles(folder).empty());
}

// A folder that cannot be used now leaves the store in memory with the reason at hand; it is
// tried again every few seconds, and once it opens the progress made meanwhile is written.
TEST_F(PreferenceStoreTest, FolderThatCannotBeUsedIsTriedAgain) {
  folder.write("prefs.json", PreferenceFile::encode({{"keep", PreferenceStore::ValueType::Int, 2, 0.f},
                                                     {"old", PreferenceStore::ValueType::Int, 1, 0.f}}));
  // The lock file cannot be opened while a folder stands in its place.
  std::filesystem::create_directory(folder.file("prefs.lock"));
  PreferenceStore store{reports.log};
  std::string error;
  // True here means that the game may go on, not that the folder is open. isOpen() tells the two
  // apart, and saveProblem() holds the reason for as long as saving is impossible.
  ASSERT_TRUE(store.openOrKeepTrying(folder.path(), &error)) << error;
  EXPECT_FALSE(store.isOpen());
  EXPECT_TRUE(contains(store.saveProblem(), folder.file("prefs.lock"))) << store.saveProblem();
  ASSERT_EQ(reports.errors().size(), 1u);
  EXPECT_TRUE(contains(reports.errors()[0], "progress cannot be saved")) << reports.errors()[0];

  store.setInt("new", 3);
  // "old" is not in memory at this point, since the file could not be loaded. The store still has
  // to remember the deletion, or the later merge would bring the key back.
  store.deleteKey("old");
  store.tick(1.0);
  store.tick(2.0);
  EXPECT_FALSE(store.isOpen());
  EXPECT_EQ(reports.errors().size(), 1u) << "the same reason is said once";

  std::filesystem::remove(folder.file("prefs.lock"));
  // This one tick both opens the folder and writes. The merge takes "keep" from the file, adds
  // "new" from memory and drops "old", and the single disk write holds the result.
  store.tick(4.0);
  ASSERT_TRUE(store.isOpen());
  EXPECT_TRUE(store.saveProblem().empty());
  EXPECT_EQ(store.getInt("keep"), 2);
  EXPECT_EQ(store.getInt("new"), 3);
  EXPECT_FALSE(store.hasKey("old")) << "deleted in memory, so it does not come back from the file";
  EXPECT_EQ(store.diskWrites(), 1u);
  EXPECT_TRUE(contains(folder.read("prefs.json"), "\"new\""));
  EXPECT_FALSE(contains(folder.read("prefs.json"), "\"old\""));

  // Another running copy is still a refusal.
  PreferenceStore second{reports.log};
  // The first store is still open and holds the folder. Unlike a folder that cannot be used, this
  // makes the call return false, so two copies do not play on the same data.
  EXPECT_FALSE(second.openOrKeepTrying(folder.path(), &error));
  EXPECT_TRUE(contains(error, "in use by another running copy")) << error;

  // Without a home folder there is nothing to try, but the game still plays.
  PreferenceStore homeless{reports.log};
  EXPECT_TRUE(homeless.openOrKeepTrying("", &error));
  EXPECT_TRUE(contains(homeless.saveProblem(), "no folder")) << homeless.saveProblem();
}

TEST_F(PreferenceStoreTest, StaleTemporaryFileIsRemoved) {
  // The complete file sits beside a half-written temporary one, as after a kill in the middle of a
  // write. The complete file must win, and the removal is logged without counting as an error.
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
  // The two pipes fix the order of events: the child reports over toParent once it has the folder,
  // and keeps it until a byte arrives over toChild.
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
    // Waiting here keeps the child's store open while the parent tries to open the same folder.
    if (read(toChild[0], &go, 1) != 1) _exit(2);
    // Leaving through _exit keeps the child from running on into the parent's half of the test.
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
  // With no folder behind the store there is nothing to write, and that counts as success.
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(folder.exists("prefs.json"));

  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  // The child must have ended before the folder is opened again below, as its hold on the folder
  // lasts until then.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);

  EXPECT_TRUE(store.open(folder.path(), &error)) << error;
  // A second store in the same process is refused too.
  PreferenceStore second{reports.log};
  // A traditional fcntl lock belongs to the process and would not clash with itself, so this
  // refusal needs more than a lock of that kind.
  EXPECT_FALSE(second.open(folder.path(), &error));
  EXPECT_TRUE(contains(error, "pid " + std::to_string(getpid()))) << error;
  EXPECT_FALSE(store.open(folder.path(), &error)) << "already open";
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeMadeIsReported) {
  folder.write("plainFile", "x");
  // A plain file in place of the folder, a folder below a plain file, and no path at all: none can
  // be made into a folder, and the plain file must keep its content.
  const std::string paths[] = {folder.file("plainFile"), folder.file("plainFile/sub"), ""};
  for (const std::string& path : paths) {
    PreferenceStore store{reports.log};
    std::string error;
    EXPECT_FALSE(store.open(path, &error)) << path;
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(error.empty());
    // The empty path is left out because every string contains the empty string, so the check
    // would prove nothing.
    if (!path.empty()) {
      EXPECT_TRUE(contains(error, path)) << error;
    }
  }
  EXPECT_EQ(folder.read("plainFile"), "x");
}

TEST_F(PreferenceStoreTest, WriteFailureIsReportedAndRetried) {
  PreferenceStore store{reports.log};
  openStore(store);
  // The folder disappears after a successful open, so the store still counts as open and the
  // failure shows up when the temporary file is to be created.
  std::filesystem::remove_all(folder.path());

  store.setInt("a", 1);
  EXPECT_FALSE(store.flush());
  // A failed write must leave the changes marked as unsaved, otherwise no later tick would try
  // again.
  EXPECT_TRUE(store.isDirty());
  ASSERT_EQ(reports.errors().size(), 1u);
  EXPECT_TRUE(contains(reports.errors()[0], folder.file("prefs.json.tmp"))) << reports.errors()[0];

  // tick() retries once a second and does not repeat the same error every time.
  for (int i = 0; i < 5; ++i) store.tick(10.0 + i * 1.5);
  EXPECT_EQ(reports.errors().size(), 1u);
  EXPECT_EQ(store.diskWrites(), 0u);

  EXPECT_TRUE(contains(store.saveProblem(), folder.file("prefs.json.tmp"))) << store.saveProblem();

  std::filesystem::create_directory(folder.path());
  // The first attempt after the folder is back writes the waiting value, clears the problem and
  // logs that saving works.
  store.tick(20.0);
  EXPECT_TRUE(store.saveProblem().empty());
  EXPECT_EQ(store.diskWrites(), 1u);
  EXPECT_FALSE(store.isDirty());
  EXPECT_TRUE(contains(reports.lines().back().text, "works again"));
  EXPECT_TRUE(folder.exists("prefs.json"));
}

TEST(PreferenceStoreFolder, DefaultFolderFollowsXdgDataHome) {
  struct Case {
    const char* dataHome;  // null: unset
    // Must not be null, since it is handed straight to setenv().
    const char* home;
    std::string expected;
  };
  // An absolute data folder is used as given. A relative, empty or unset one falls back to
  // .local/share under the home folder, in line with the XDG rule that relative paths are ignored.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/velorra"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/velorra"},
      {"", "/home/ann", "/home/ann/.local/share/velorra"},
      {nullptr, "/home/bob", "/home/bob/.local/share/velorra"},
  };
  const char* savedData = getenv("XDG_DATA_HOME");
  const char* savedHome = getenv("HOME");
  // The values are copied because setenv() may invalidate the pointers getenv() returned. After
  // this the pointers serve only to tell whether a variable was set.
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
  // The environment belongs to the whole process, so later tests would see a leftover. A variable
  // that was unset is unset again instead of being left as an empty string.
  savedData ? setenv("XDG_DATA_HOME", oldData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}
