/*
 * Loads content through the game's own libraries and gathers what they report as errors. The sound
 * and font checks each give a library a log of their own and return its error lines;
 * runContentCheck adds these to the content library's problems and prints them all. Problems and
 * warnings go to stderr and the summary to stdout, and only problems make the exit code 1.
 */
#include "app/ContentCheckCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/GameSession.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/text/FontLibrary.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order in which the errors were logged; lines of other severities are dropped.
std::vector<std::string> errorsOf(const engine::Log& log) {
  std::vector<std::string> errors;
  for (const engine::Log::Line& line : log.lines())
    if (line.severity == engine::Log::Severity::Error) errors.push_back(line.text);
  return errors;
}

}  // namespace

std::vector<std::string> checkSoundFolder(const std::string& folder) {
  engine::Log log;
  // The caller prints the returned lines itself, so echoing here would show each one twice.
  log.echo = false;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {folder + ": the sound folder is missing"};
  std::vector<std::string> names;
  // The error_code forms report a failure in ec instead of throwing. A failed step ends the loop,
  // and the test below then returns that failure rather than checking a partial list. Subfolders
  // are not entered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".sfx" || ext == ".wav" || ext == ".ogg") names.push_back(it->path().filename().string());
  }
  if (ec) return {folder + ": cannot list the sound folder: " + ec.message()};
  // Sorted so the list reads the same on every machine.
  std::sort(names.begin(), names.end());
  engine::SoundLibrary sounds(folder, log);
  for (const std::string& name : names) {
    const fs::path path = fs::path(folder) / name;
    // Names were picked by extension alone, so a folder called "x.wav" gets this far. Logging it
    // here keeps its error in sorted place among those from loading.
    if (!fs::is_regular_file(path, ec)) {
      log.error("audio: " + path.string() + ": not a regular file");
      continue;
    }
    sounds.load(name);
  }
  return errorsOf(log);
}

std::vector<std::string> checkFonts(const std::string& contentRoot) {
  engine::Log log;
  log.echo = false;
  {
    // The inner block destroys the library before the log is read, and the log outlives the
    // library that reports to it.
    engine::FontLibrary fonts(log, engine::FontLibraryDef::forContent(contentRoot));
    for (engine::FontRole role :
         {engine::FontRole::Latin, engine::FontRole::LatinBold, engine::FontRole::Arabic, engine::FontRole::ArabicBold})
      fonts.font(role, 24);
  }
  return errorsOf(log);
}

// The session must have been opened successfully, since its content library is used straight away.
int runContentCheck(GameSession& session) {
  // With the animation content open, fields naming clips and controllers load them, as in a
  // run; the clips and controllers no field names are loaded after the files.
  session.openAnimationOnly();
  engine::ContentLibrary& content = session.content();
  auto& animations = session.world().require<engine::AnimationLibrary>();
  const std::vector<std::string> clips = content.assetNames(engine::AssetKind::AnimationClip);
  const std::vector<std::string> controllers = content.assetNames(engine::AssetKind::AnimatorController);
  // The loads are handed over as a callback, so checkAll chooses when they run. The name lists are
  // captured by reference and are still alive then.
  std::vector<std::string> problems = content.checkAll(session.world(), [&] {
    for (const std::string& name : clips) animations.clip(name);
    for (const std::string& name : controllers) animations.controller(name);
  });
  const std::vector<std::string> sounds = checkSoundFolder((fs::path(content.root()) / "sounds").string());
  const std::vector<std::string> fonts = checkFonts(content.root());
  problems.insert(problems.end(), sounds.begin(), sounds.end());
  problems.insert(problems.end(), fonts.begin(), fonts.end());
  for (const std::string& p : problems) std::fprintf(stderr, "error: %s\n", p.c_str());
  // Warnings are printed but left out of the problem count, so they alone still give exit code 0.
  for (const std::string& w : content.checkWarnings()) std::fprintf(stderr, "warning: %s\n", w.c_str());
  // The player's file is no content of the game's: said once, not counted as a problem.
  if (!session.playerControlsProblem().empty())
    std::fprintf(stderr, "warning: %s\n", session.playerControlsProblem().c_str());
  std::printf("velorra check: content folder %s\n", content.root().c_str());
  std::printf("velorra check: %zu scenes, %zu templates, %zu animation files, %zu problems\n",
              content.sceneNames().size(), content.templateNames().size(), clips.size() + controllers.size(),
              problems.size());
  return problems.empty() ? 0 : 1;
}
