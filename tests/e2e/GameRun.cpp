/*
 * Each run of the game is one shell command: run() adds the headless and preferences options,
 * runAsGiven() picks the log file, and runVelorra() starts the process and waits for it.
 * runForDump() goes through run() and then parses the state file the game wrote. All runs of a
 * test share one folder, so preferences carry over from run to run, while the log is overwritten
 * and must be read before the next one starts.
 */
#include "GameRun.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace e2e {

int runVelorra(const std::string& args, const fs::path& log, const std::string& env, int seconds) {
  std::string cmd;
  if (!env.empty()) cmd += "env " + env + " ";
  // KILL, not TERM: the game answers TERM by saving and exiting, which would pass for an ending.
  if (seconds > 0) cmd += "timeout -s KILL " + std::to_string(seconds) + " ";
  cmd += std::string(VELORRA_EXE) + " " + args + " > '" + log.string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  // 128 + SIGKILL is 137, the code that stands for a process killed by that signal, as after a
  // timeout; it is folded into -1 with endings that were no normal exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 128 + SIGKILL) return -1;
  return WEXITSTATUS(status);
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

std::size_t occurrences(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  // Moving on by one character finds overlaps: "aa" stands twice in "aaa".
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The pointer leads into dump and is good only while dump lives. With equal paths the first object
// wins.
const json* findObject(const json& dump, const std::string& path) {
  const auto objects = dump.find("objects");
  if (objects == dump.end() || !objects->is_array()) return nullptr;
  for (const json& o : *objects)
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

const json& object(const json& dump, const std::string& path) {
  if (const json* o = findObject(dump, path)) return *o;
  // Static, so the returned reference stays valid after the call.
  static const json none;
  ADD_FAILURE() << "no object " << path << " at " << dump.value("time", json()).dump();
  return none;
}

const json& componentField(const json& dump, const std::string& path, const std::string& component,
                           const std::string& field) {
  const json* o = findObject(dump, path);
  if (!o) return object(dump, path);  // reports it
  static const json none;
  const json* c = nullptr;
  // Each level is looked up with find() because operator[] on a const json must not be given a
  // missing key.
  if (const auto components = o->find("components"); components != o->end()) {
    const auto found = components->find(component);
    if (found != components->end()) c = &*found;
  }
  if (!c) {
    ADD_FAILURE() << "no component " << component << " on " << path;
    return none;
  }
  const auto f = c->find(field);
  if (f == c->end()) {
    ADD_FAILURE() << "no field " << field << " in " << component << " on " << path;
    return none;
  }
  return *f;
}

void GameRun::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests have slashes in their names
  std::string pattern = (fs::temp_directory_path() / ("velorra-" + name + "-XXXXXX")).string();
  // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
  // afterwards. On failure dir stays empty, and TearDown then removes nothing.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
  dir = pattern;
}

void GameRun::TearDown() {
  if (!dir.empty()) fs::remove_all(dir);
}

int GameRun::run(const std::string& args, int seconds) {
  return runAsGiven("--headless --quiet --prefs '" + (dir / "prefs").string() + "' " + args, {}, seconds);
}

int GameRun::runAsGiven(const std::string& args, const std::string& env, int seconds) {
  return runVelorra(args, dir / "out.txt", env, seconds);
}

json GameRun::runForDump(const std::string& args, const std::string& dumpName) {
  // EXPECT, since ASSERT cannot be used in a function that returns a value. If the failed run left
  // no dump, readJson throws and ends the test.
  EXPECT_EQ(run(args + " --dump '" + (dir / dumpName).string() + "'"), 0) << output();
  return readJson(dir / dumpName);
}

std::string GameRun::output() const { return readText(dir / "out.txt"); }

fs::path GameRun::writeFile(const std::string& name, const std::string& text) const {
  // The temporary stream closes here, so the file is complete before a game is started on it.
  std::ofstream(dir / name) << text;
  return dir / name;
}

}  // namespace e2e
