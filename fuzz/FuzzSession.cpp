/*
 * Sets up what fuzz targets share within one process: a scratch folder and an open session, each
 * built on the first call and reused afterwards.
 */
#include "fuzz/FuzzSession.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

const std::string& fuzzScratchFolder() {
  static const std::string folder = [] {
    // The process id keeps parallel fuzzers apart; ids get reused, so a leftover folder is removed
    // first.
    fs::path p = fs::temp_directory_path() / ("velorra-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
  }();
  return folder;
}

GameSession& fuzzSession() {
  // Never destroyed: libFuzzer ends the process from inside its loop.
  static GameSession* session = [] {
    auto* s = new GameSession;
    GameSession::Options options;
    options.contentRoot = VELORRA_SOURCE_CONTENT;
    options.prefsFolder = (fs::path(fuzzScratchFolder()) / "session-store").string();
    options.echoLog = false;
    std::string error;
    // No input can run without a session, so failure ends the process.
    if (!s->open(options, &error)) {
      std::fprintf(stderr, "fuzz: cannot open the session: %s\n", error.c_str());
      std::abort();
    }
    s->openAnimationOnly();
    return s;
  }();
  return *session;
}
