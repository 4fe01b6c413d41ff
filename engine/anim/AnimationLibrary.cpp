/*
 * Finds clips and controllers by name, parses them and keeps them for later requests. Both lookups
 * take the same path: a stored entry is returned, a name that failed before gives null at once,
 * and otherwise the folder is searched and the file read. Failures on that path are caught, logged
 * and remembered in failed_. Loading a controller from a file also loads its states' clips, and it
 * is stored only if they all load. Text added in memory skips the search and lets its errors reach
 * the caller.
 */
#include "engine/anim/AnimationLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ContentProvider.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/io/RegularFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// Clips and controllers are a few KB; a larger file is refused unread.
constexpr std::size_t kMaxFileBytes = 16u << 20;

nlohmann::json readJson(const std::string& path) {
  std::string text, error;
  RegularFile::Result read = RegularFile::read(path, kMaxFileBytes, &text, &error);
  if (read == RegularFile::Result::Missing) throw ContentError(path, "", "", "", "cannot be read: no such file");
  if (read != RegularFile::Result::Read) throw ContentError(path, "", "", "", error);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(path, "", "", "", std::string("not valid JSON: ") + e.what());
  }
}

// The names a clip or controller gives must be in the content (when the world has content):
// sprite keys name sprites, states name clips.
void checkNames(const AnimatorController& controller, ContentProvider* content, const std::string& file) {
  // Without a content provider there is nothing to check names against, so any name passes.
  if (!content) return;
  for (std::size_t i = 0; i < controller.states.size(); ++i) {
    const std::string& clip = controller.states[i].clip;
    if (std::string problem = clip.empty() ? "" : content->assetProblem(AssetKind::AnimationClip, clip);
        !problem.empty())
      throw ContentError(file, "", "controller '" + controller.name + "'", "states[" + std::to_string(i) + "].clip",
                         problem);
  }
}
}  // namespace

AnimationLibrary::AnimationLibrary(World& world, std::string root) : world_(world), root_(std::move(root)) {
  // registration_ is the last member declared, so it is destroyed first, while the clips and
  // controllers still exist.
  registration_ = world_.provide<AnimationLibrary>(*this);
}

AnimationLibrary::~AnimationLibrary() = default;

std::string AnimationLibrary::pathOf(const std::string& name, const char* suffix) const {
  if (root_.empty()) return {};
  fs::path dir = fs::path(root_) / "animations";
  // With the error code, a missing folder reads as "not a directory" and ends as an ordinary "not
  // found" instead of an exception.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  std::string file = name + suffix;
  // Only the file name is compared, so "Walk" finds Walk.anim.json in any subfolder, while a name
  // containing a slash matches nothing. If two subfolders hold the same file name, the first one
  // met is used, and the iteration order is unspecified.
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().filename() == file) return it->path().string();
  return {};
}

void AnimationLibrary::reportOnce(const std::string& key, const std::string& message) {
  // The insert succeeds only the first time, which limits the log to one message. The same key is
  // what the lookups test before trying again; its "clip:" or "controller:" prefix keeps equal
  // names of the two kinds apart.
  if (failed_.insert(key).second) world_.log.error(message);
}

const AnimationClip* AnimationLibrary::clip(const std::string& name) {
  // Stored clips are looked up before failures, so a clip added as text is found even if its file
  // failed earlier. The library owns the result; callers must not delete it.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (failed_.count("clip:" + name)) return nullptr;
  std::string path = pathOf(name, ".anim.json");
  if (path.empty()) {
    reportOnce("clip:" + name, "animation clip '" + name + "' not found (animations/" + name + ".anim.json)");
    return nullptr;
  }
  try {
    auto c = std::make_unique<AnimationClip>(AnimationClip::fromJson(readJson(path), name, path, world_));
    // The entry is made only after the clip has been read in full, so a failed read leaves no null
    // entry behind.
    return (clips_[name] = std::move(c)).get();
  } catch (const std::exception& e) {
    reportOnce("clip:" + name, e.what());
    return nullptr;
  }
}

bool AnimationLibrary::hasClip(const std::string& name) {
  // Tells whether the clip is stored or has a file, without reading it; a file that would fail to
  // load still counts. Names not yet stored cost a folder search at each call.
  return clips_.count(name) || !pathOf(name, ".anim.json").empty();
}

const AnimatorController* AnimationLibrary::controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  if (failed_.count("controller:" + name)) return nullptr;
  std::string path = pathOf(name, ".controller.json");
  if (path.empty()) {
    reportOnce("controller:" + name,
               "animator controller '" + name + "' not found (animations/" + name + ".controller.json)");
    return nullptr;
  }
  try {
    auto c = std::make_unique<AnimatorController>(AnimatorController::fromJson(readJson(path), name, path));
    // Names are checked before any clip is loaded, so an unknown clip name is reported as such and
    // not as a clip that does not load.
    checkNames(*c, world_.service<ContentProvider>(), path);
    // Its clips load with it, so their errors show wherever the controller is named.
    for (std::size_t i = 0; i < c->states.size(); ++i)
      if (const std::string& s = c->states[i].clip; !s.empty() && !clip(s))
        throw ContentError(path, "", "controller '" + name + "'", "states[" + std::to_string(i) + "].clip",
                           doesNotLoad("animation clip '" + s + "'"));
    return (controllers_[name] = std::move(c)).get();
  } catch (const std::exception& e) {
    reportOnce("controller:" + name, e.what());
    return nullptr;
  }
}

void AnimationLibrary::addClipText(const std::string& name, const std::string& json) {
  // The right side is evaluated first, so text that fails to read leaves an earlier entry in
  // place. A successful replacement destroys the old clip and ends pointers to it.
  clips_[name] =
      std::make_unique<AnimationClip>(AnimationClip::fromJson(nlohmann::json::parse(json), name, name, world_));
}

void AnimationLibrary::addControllerText(const std::string& name, const std::string& json) {
  controllers_[name] =
      std::make_unique<AnimatorController>(AnimatorController::fromJson(nlohmann::json::parse(json), name, name));
}

}  // namespace engine
