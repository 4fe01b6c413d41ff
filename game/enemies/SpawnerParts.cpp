/*
 * Shared steps for spawners: pick chooses a template, spawn places it, and both pass "nothing"
 * along as nullptr so callers need a single test. The rule helpers return an empty text for a
 * fitting value and a message otherwise.
 */
#include "game/enemies/SpawnerParts.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ContentCheck.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

// %g leaves out trailing zeros, so messages show 0.5 where std::to_string would give 0.500000.
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

void playIn(engine::SceneObject& object) {
  for (engine::ParticleSystem* p : object.getComponents<engine::ParticleSystem>()) p->Play();
  // A switched-off child cuts off its whole subtree, even children whose own flag is on.
  for (const auto& child : object.children())
    if (child->activeSelf()) playIn(*child);
}

}  // namespace

const engine::TemplateRef* SpawnerParts::pick(engine::Random& random, const std::vector<engine::TemplateRef>& list) {
  // Empty slots take part in the draw: with one empty slot among four, about a quarter of the
  // picks spawn nothing.
  const engine::TemplateRef* templ = random.pick(list);
  return templ && !templ->empty() ? templ : nullptr;
}

engine::SceneObject* SpawnerParts::spawn(engine::Component& owner, const engine::TemplateRef* templ,
                                         const glm::vec3& position, const glm::quat& rotation) {
  // The emptiness test is repeated for callers that pass a template without going through pick.
  if (!templ || templ->empty()) return nullptr;
  return owner.world().spawn(*templ, position, rotation);
}

void SpawnerParts::playParticles(engine::SceneObject& object) { playIn(object); }

std::string SpawnerParts::positive(float value) {
  return value > 0.f ? "" : "must be more than 0 seconds, got " + number(value);
}

std::string SpawnerParts::notNegative(float value) {
  return value >= 0.f ? "" : "must not be negative, got " + number(value);
}

// Equal limits are accepted. For 3, 2 and "MaxTime" the text is "must not be above MaxTime (3 >
// 2)".
std::string SpawnerParts::notAbove(float min, float max, const char* maxName) {
  return min <= max ? "" : "must not be above " + std::string(maxName) + " (" + number(min) + " > " + number(max) + ")";
}

void SpawnerParts::warnIfNothingToSpawn(engine::ContentCheck& check, const engine::Component& spawner,
                                        const char* field, const std::vector<engine::TemplateRef>& list) {
  // all_of is true for an empty list, so this one test covers both no slots and only empty slots.
  if (std::all_of(list.begin(), list.end(), [](const engine::TemplateRef& t) { return t.empty(); }))
    check.warning(spawner, field, "no templates: this spawner spawns nothing");
}
