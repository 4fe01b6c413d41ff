/*
 * Collects tagged map sections at creation, switches them off, shuffles them on the first frame
 * and then switches them on one by one in a timed routine that ends with Party. The order matters:
 * the tag search finds only active objects, so the lists must be filled before anything in them is
 * switched off. Nothing here switches a section off once the routine has switched it on.
 */
#include "game/enemies/Test.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/MapSections.h"

namespace {

// Wraps the found objects in labelled references, which the section lists store.
std::vector<engine::Ref<engine::SceneObject>> withTag(engine::World& world, const char* tag, const char* label) {
  std::vector<engine::Ref<engine::SceneObject>> found;
  for (engine::SceneObject* o : world.findAllWithTag(tag)) {
    found.emplace_back(o);
    found.back().setLabel(label);
  }
  return found;
}

// The check: at least `needed` objects with `tag` that the tag search finds at load.
void requireSections(engine::ContentCheck& check, const engine::Component& owner, const char* field, const char* tag,
                     int needed) {
  int active = 0, inactive = 0;
  // The conditional yields the chosen counter itself, so the increment lands on either active or
  // inactive.
  for (const engine::SceneObject* o : check.findAllWithTag(tag)) (MapSections::activeAtLoad(*o) ? active : inactive)++;
  if (active < needed)
    check.error(owner, field,
                "needs at least " + std::to_string(needed) + " objects tagged \"" + tag + "\" active at load, found " +
                    std::to_string(active) +
                    (inactive ? " (" + std::to_string(inactive) + " more start inactive and are never found)" : ""));
}

}  // namespace

Test::Test() {
  Party.setLabel("Party");
  Obj.setLabel("Obj");
  Objs.setLabel("Objs");
}

void Test::onCreate() {
  // Party is optional at this point, but the end of the routine uses it without a test, hence the
  // error in onCheck.
  if (engine::SceneObject* party = Party.get()) party->setActive(false);
  Large = withTag(world(), "LargeMap", "Large");
  Small = withTag(world(), "SmallMap", "Small");
  MapSections::switchAllOff(Large);
  MapSections::switchAllOff(Small);
}

void Test::onFirstFrame() {
  // Both lists are shuffled before the routine starts, each with its own draws, so large and small
  // sections pair up at random.
  MapSections::shuffle(random(), Large, randomIndex, Obj);
  MapSections::shuffle(random(), Small, randomIndexs, Objs);
  startRoutine(sequence());
}

engine::Routine Test::sequence() {
  // One step uses the same index in both shuffled lists, so no list position comes up twice in a
  // run.
  for (int step = 0; step < kSectionsUsed; ++step) {
    MapSections::switchOn(Large, step, "Large");
    co_await engine::waitSeconds(kLargeTime);
    MapSections::switchOn(Small, step, "Small");
    co_await engine::waitSeconds(kSmallTime);
  }
  Party->setActive(true);
}

void Test::onCheck(engine::ContentCheck& check) const {
  // The lists are refilled from tags in onCreate, so the check counts tagged objects instead of
  // looking at the fields. If 3 are needed and 2 of 3 are active, it reports 2 found and 1 more
  // inactive.
  requireSections(check, *this, "Large", "LargeMap", kSectionsUsed);
  requireSections(check, *this, "Small", "SmallMap", kSectionsUsed);
  if (!Party.get()) check.error(*this, "Party", "not set: the finale never comes");
}

void Test::describe(engine::TypeInfo<Test>& t) {
  t.name("Test")
      .state("Obj", &Test::Obj)
      .state("Objs", &Test::Objs)
      .field("Large", &Test::Large)
      .field("Small", &Test::Small)
      .field("Party", &Test::Party)
      .state("randomIndex", &Test::randomIndex)
      .state("randomIndexs", &Test::randomIndexs);
}
