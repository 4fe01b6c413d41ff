#pragma once
// Starting the built executable from a test and reading what it leaves behind: its exit code,
// its log (stdout and stderr together) and its state dumps.
#include <cstddef>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace e2e {

// The exit code of `velorra <args>` (args as on a shell command line, quoted where needed) with
// stdout and stderr in `log`. `env` holds env(1) assignments made for the run. A run still going
// after `seconds` (0: no limit) is killed; killed or ended by a signal, it gives -1.
int runVelorra(const std::string& args, const std::filesystem::path& log, const std::string& env = {},
               int seconds = 120);

// The whole text of a file ("" when it cannot be read).
std::string readText(const std::filesystem::path& path);
// A JSON file; throws naming the file when it is missing or malformed.
nlohmann::json readJson(const std::filesystem::path& path);
// How often `needle` stands in `text`, overlaps included.
std::size_t occurrences(const std::string& text, const std::string& needle);

// The object of a state dump at `path` ("Parent/Child"), or nullptr.
const nlohmann::json* findObject(const nlohmann::json& dump, const std::string& path);
// The object at `path`; when there is none, a test failure naming it and null.
const nlohmann::json& object(const nlohmann::json& dump, const std::string& path);
// Field `field` of component `component` on the object at `path`; when any of them is missing, a
// test failure naming it and null.
const nlohmann::json& componentField(const nlohmann::json& dump, const std::string& path, const std::string& component,
                                     const std::string& field);

// A folder of its own for each test (removed after it), in which the game runs with a store of
// preferences that starts empty.
class GameRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `velorra --headless --quiet --prefs <dir>/prefs <args>`: the exit code, the log in output().
  int run(const std::string& args, int seconds = 120);
  // `velorra <args>` with nothing added: the exit code, the log in output().
  int runAsGiven(const std::string& args, const std::string& env = {}, int seconds = 120);
  // run(args + " --dump <dir>/<dumpName>"), expected to succeed; the dump it wrote.
  nlohmann::json runForDump(const std::string& args, const std::string& dumpName = "dump.json");
  // The log of the last run.
  std::string output() const;
  // Writes `text` to <dir>/<name>; its path.
  std::filesystem::path writeFile(const std::string& name, const std::string& text) const;

  std::filesystem::path dir;
};

}  // namespace e2e
