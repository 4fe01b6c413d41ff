#include "engine/anim/AnimationLibrary.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ContentError(path, "", "", "", "cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(path, "", "", "", std::string("not valid JSON: ") + e.what());
  }
}
}  // namespace

AnimationLibrary::AnimationLibrary(World& world, std::string root) : world_(world), root_(std::move(root)) {
  registration_ = world_.provide<AnimationLibrary>(*this);
}

AnimationLibrary::~AnimationLibrary() = default;

std::string AnimationLibrary::pathOf(const std::string& name, const char* suffix) const {
  if (root_.empty()) return {};
  fs::path dir = fs::path(root_) / "animations";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  std::string file = name + suffix;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && it->path().filename() == file) return it->path().string();
  return {};
}

void AnimationLibrary::reportOnce(const std::string& key, const std::string& message) {
  if (failed_.insert(key).second) world_.log.error(message);
}

const AnimationClip* AnimationLibrary::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (failed_.count("clip:" + name)) return nullptr;
  std::string path = pathOf(name, ".anim.json");
  if (path.empty()) {
    reportOnce("clip:" + name, "animation clip '" + name + "' not found (animations/" + name + ".anim.json)");
    return nullptr;
  }
  try {
    auto c = std::make_unique<AnimationClip>(AnimationClip::fromJson(readJson(path), name, path, world_));
    return (clips_[name] = std::move(c)).get();
  } catch (const std::exception& e) {
    reportOnce("clip:" + name, e.what());
    return nullptr;
  }
}

bool AnimationLibrary::hasClip(const std::string& name) {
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
    return (controllers_[name] = std::move(c)).get();
  } catch (const std::exception& e) {
    reportOnce("controller:" + name, e.what());
    return nullptr;
  }
}

std::vector<std::string> AnimationLibrary::checkAll(std::size_t* files) {
  std::vector<std::string> problems;
  std::map<std::string, std::string> seen;  // "clip:Name" -> its first file
  std::vector<AnimatorController> controllers;
  std::size_t count = 0;
  std::error_code ec;
  fs::path dir = fs::path(root_) / "animations";
  if (!root_.empty() && fs::is_directory(dir, ec)) {
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file()) continue;
      std::string file = it->path().filename().string();
      auto stem = [&](const std::string& suffix) {
        return file.size() > suffix.size() && file.ends_with(suffix) ? file.substr(0, file.size() - suffix.size())
                                                                     : std::string();
      };
      std::string clipName = stem(".anim.json"), controllerName = stem(".controller.json");
      if (clipName.empty() && controllerName.empty()) continue;
      ++count;
      std::string key = clipName.empty() ? "controller:" + controllerName : "clip:" + clipName;
      if (auto [first, added] = seen.emplace(key, it->path().string()); !added) {
        problems.push_back(it->path().string() + ": the same name as " + first->second + "; only one of them is used");
        continue;
      }
      try {
        nlohmann::json j = readJson(it->path().string());
        if (!clipName.empty())
          AnimationClip::fromJson(j, clipName, it->path().string(), world_);
        else
          controllers.push_back(AnimatorController::fromJson(j, controllerName, it->path().string()));
      } catch (const std::exception& e) {
        problems.push_back(e.what());
      }
    }
  }
  for (const AnimatorController& c : controllers)
    for (const auto& state : c.states)
      if (!state.clip.empty() && !seen.count("clip:" + state.clip) && !clips_.count(state.clip))
        problems.push_back(seen.at("controller:" + c.name) + ": state '" + state.name + "' plays clip '" + state.clip +
                           "', which does not exist");
  if (files) *files = count;
  return problems;
}

void AnimationLibrary::addClipText(const std::string& name, const std::string& json) {
  clips_[name] =
      std::make_unique<AnimationClip>(AnimationClip::fromJson(nlohmann::json::parse(json), name, name, world_));
}

void AnimationLibrary::addControllerText(const std::string& name, const std::string& json) {
  controllers_[name] =
      std::make_unique<AnimatorController>(AnimatorController::fromJson(nlohmann::json::parse(json), name, name));
}

}  // namespace engine
