/*
 * Runs one timed routine from the first frame that switches scene objects on in a fixed order and
 * ends with the finale. Nothing here switches an object off again, so ending a section is left to
 * the section itself or to others. The content check asks for the entries the routine indexes,
 * because a missing one stops it midway.
 */
#include "game/enemies/MapLoop.h"

#include <algorithm>

#include "engine/core/ContentCheck.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/MapSections.h"

MapLoop::MapLoop() { Party.setLabel("Party"); }

void MapLoop::onFirstFrame() { startRoutine(sequence()); }

engine::Routine MapLoop::sequence() {
  RandomArray = random().range(0, static_cast<int>(ObjectX.size()));
  co_await engine::waitSeconds(kOpeningStep);
  // The index was drawn once, so all three opening steps address the same object; a repeat has an
  // effect only if that object was switched off in between.
  MapSections::switchOn(ObjectX, RandomArray, "ObjectX");
  co_await engine::waitSeconds(kOpeningStep);
  MapSections::switchOn(ObjectX, RandomArray, "ObjectX");
  co_await engine::waitSeconds(kOpeningStep);
  MapSections::switchOn(ObjectX, RandomArray, "ObjectX");
  co_await engine::waitSeconds(kLargeWait);
  // Counted from the routine's start, the large sections come at 176, 382 and 588 s, the small one
  // at 236 and 442 s, and the finale at 648 s.
  MapSections::switchOn(Large, 0, "Large");
  co_await engine::waitSeconds(kSmallWait);
  MapSections::switchOn(Small, 0, "Small");
  co_await engine::waitSeconds(kLargeWait);
  MapSections::switchOn(Large, 1, "Large");
  co_await engine::waitSeconds(kSmallWait);
  MapSections::switchOn(Small, 0, "Small");
  co_await engine::waitSeconds(kLargeWait);
  MapSections::switchOn(Large, 2, "Large");
  co_await engine::waitSeconds(kSmallWait);
  Party->setActive(true);
  // Unlike Party this list is optional: when it is empty or its first entry is unset, the routine
  // simply ends.
  if (!AllObject.empty())
    if (engine::SceneObject* first = AllObject[static_cast<std::size_t>(i)].get()) first->setActive(true);
}

void MapLoop::onCheck(engine::ContentCheck& check) const {
  MapSections::requireEntries(check, *this, "Large", Large, 3);
  MapSections::requireEntries(check, *this, "Small", Small, 1);
  // Any entry of the opening may be drawn.
  MapSections::requireEntries(check, *this, "ObjectX", ObjectX, std::max<std::size_t>(1, ObjectX.size()));
  if (!Party.get()) check.error(*this, "Party", "not set: the finale never comes");
}

void MapLoop::describe(engine::TypeInfo<MapLoop>& t) {
  t.name("MapLoop")
      .field("DelaySpeed", &MapLoop::DelaySpeed)
      .state("NumberOfObject", &MapLoop::NumberOfObject)
      .field("AllObject", &MapLoop::AllObject)
      .state("i", &MapLoop::i)
      .field("Party", &MapLoop::Party)
      .field("Small", &MapLoop::Small)
      .field("Large", &MapLoop::Large)
      .field("ObjectX", &MapLoop::ObjectX)
      .state("RandomArray", &MapLoop::RandomArray);
}
