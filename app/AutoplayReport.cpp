/*
 * Builds two lists from one call per frame, timed samples and finished runs, and turns them into
 * JSON. Each call first adds up frame time and takes a sample if one is due, then polls the game
 * controller. inRun_ and deathTime_ carry a run from its first frame of play, through game over,
 * to the moment it is stored and recorded.
 */
#include "app/AutoplayReport.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/progress/Score.h"
#include "game/progress/VLRGameController.h"

namespace {

// The run's coins: one score point per coin, held as a whole number.
int wholeCoins(float score) {
  // Written as a negated test so that NaN gives 0 as well as zero and negative scores.
  if (!(score > 0.f)) return 0;
  // The cap keeps the cast within int; below it, 2.6 becomes 3.
  return score >= 2.0e9f ? 2000000000 : static_cast<int>(score + 0.5f);
}

}  // namespace

long long AutoplayReport::residentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%lld %lld", &pages, &resident);
  std::fclose(f);
  // The file counts pages, taken as 4 KiB each: 250 resident pages give 1000.
  return read == 2 ? resident * 4 : 0;
}

void AutoplayReport::afterFrame(const engine::World& world, double frameSeconds) {
  frameSum_ += frameSeconds;
  ++framesSinceSample_;
  const double now = world.time.time;
  if (now >= nextSample_) {
    Sample s;
    s.gameTime = now;
    world.forEachObject([&](engine::SceneObject&) { ++s.objects; });
    s.residentKiB = residentKiB();
    s.meanFrameMs = framesSinceSample_ > 0 ? 1000.0 * frameSum_ / static_cast<double>(framesSinceSample_) : 0.0;
    samples_.push_back(s);
    // Counted from now, so a late frame delays the next sample instead of causing several in a
    // row.
    nextSample_ = now + kSampleEvery;
    frameSum_ = 0.0;
    framesSinceSample_ = 0;
  }

  engine::SceneObject* controllerObject = world.findWithTag("GameController");
  const auto* controller = controllerObject ? controllerObject->getComponent<Velorra::VLRGameController>() : nullptr;
  if (!controller) {
    // Leaving the game scene before the run is stored drops that run.
    inRun_ = false;
    return;
  }
  if (!controller->isGameOver) {
    if (!inRun_) {
      inRun_ = true;
      runStart_ = now;
      deathTime_ = -1.0;
      sectionsSeen_.clear();
      partySeen_ = false;
    }
    // Kept by name in a set, so a section that comes round again counts once.
    for (const char* tag : {"LargeMap", "SmallMap"})
      for (engine::SceneObject* section : world.findAllWithTag(tag)) sectionsSeen_.insert(section->name);
    if (const engine::SceneObject* party = world.findByName("Party"); party && party->activeInHierarchy())
      partySeen_ = true;
    return;
  }
  if (!inRun_) return;
  // Only the first frame of game over sets this, so waiting for the store does not lengthen the
  // run.
  if (deathTime_ < 0.0) deathTime_ = now;
  // The run counts once the controller has stored it, with the figures it stored.
  if (!controller->runStored) return;
  Run run;
  run.seconds = deathTime_ - runStart_;
  if (const Score* score = controller->scoreScript.get()) run.skulls = score->ScoreAdd;
  run.coins = wholeCoins(controller->score);
  run.sections = static_cast<int>(sectionsSeen_.size()) + (partySeen_ ? 1 : 0);
  runs_.push_back(run);
  // Stops the same game over from being recorded again on the next frame.
  inRun_ = false;
}

nlohmann::json AutoplayReport::toJson() const {
  nlohmann::json runs = nlohmann::json::array(), samples = nlohmann::json::array();
  for (const Run& r : runs_)
    runs.push_back({{"seconds", r.seconds}, {"skulls", r.skulls}, {"coins", r.coins}, {"sections", r.sections}});
  for (const Sample& s : samples_)
    samples.push_back({{"gameTime", s.gameTime},
                       {"objects", s.objects},
                       {"residentKiB", s.residentKiB},
                       {"meanFrameMs", s.meanFrameMs}});
  return {{"runs", runs}, {"samples", samples}};
}
