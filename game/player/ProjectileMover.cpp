/*
 * Runs one bullet from its first frame to the end of each flight. apply() has to come before the
 * first frame, because onFirstFrame turns the copied accuracy into a fixed offset and builds the
 * bullet's own hit effects from the copied template and pool size. Each frame then moves the
 * bullet until the timer t passes BulletLife or a contact ends the flight; both lead to
 * returnToPool unless MarkForDistroy asks for destruction. The effects are separate world objects,
 * so onDestroy has to deal with them itself.
 */
#include "game/player/ProjectileMover.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"
#include "game/camera_fx/ParticleTimedDisabler.h"
#include "game/player/BulletPooler.h"

ProjectileMover::ProjectileMover() { AS.setLabel("AS"); }

void ProjectileMover::apply(const ProjectileSettings& s) {
  speed = s.speed;
  accuracy = s.accuracy;
  BulletLife = s.BulletLife;
  hitEffectTemplate = s.hitEffectTemplate;
  HitEffectsName = s.HitEffectsName;
  hitSFX = s.hitSFX;
  HitEffectsPoolSize = s.HitEffectsPoolSize;
}

void ProjectileMover::onFirstFrame() {
  AS.reset(object().getComponent<engine::AudioSource>());
  if (accuracy != 100.f) {
    // Turns the percentage into a half-width: accuracy 90 gives a = 0.1, so x and z of the offset
    // each lie between -0.1 and 0.1. At exactly 100 the offset stays zero.
    const float a = 1.f - accuracy / 100.f;
    accuracy = a;
    float v = random().range(-a, a);
    offset = random().range(0, 2) == 0 ? glm::vec3(v, 0.f, 0.f) : glm::vec3(-v, 0.f, 0.f);
    v = random().range(-a, a);
    offset = random().range(0, 2) == 0 ? glm::vec3(offset.x, 0.f, -v) : glm::vec3(offset.x, 0.f, v);
  }
  if (hitEffectTemplate.empty()) return;
  const int effects = std::clamp(HitEffectsPoolSize, 0, BulletPooler::kLargestPool);
  for (int i = 0; i < effects; ++i) {
    engine::SceneObject* effect = world().spawn(hitEffectTemplate);
    // A failed spawn ends the filling; the effects made so far stay in use.
    if (!effect) return;
    effect->setActive(false);
    effect->name = HitEffectsName + "_" + std::to_string(i);
    effect->addComponent<ParticleTimedDisabler>();
    _hitVFX.emplace_back(effect);
  }
}

void ProjectileMover::returnToPool() {
  if (auto* trail = object().getComponentInChildren<engine::TrailRenderer>(true)) trail->Clear();
  // The object is reused, so a timer left running here would cut the next flight short.
  t = 0.f;
  object().setActive(false);
}

void ProjectileMover::onFrame() {
  t += time().deltaTime;
  if (t > BulletLife) {
    if (MarkForDistroy) {
      world().destroy(&object());
    } else {
      returnToPool();
    }
    return;
  }
  if (speed != 0.f) {
    const glm::vec3 forward = object().rotation() * glm::vec3(0.f, 0.f, 1.f);
    // The offset is added along world axes, not turned with the bullet. It is scaled by speed
    // together with the heading, so the angle of the error is the same at any speed.
    object().setPosition(object().position() + (forward + offset) * speed * time().deltaTime);
  }
}

void ProjectileMover::onContact3D(const engine::Contact3D& contact) {
  if (!hitSFX.empty()) {
    // Without its audio source the bullet still returns to its pool; the content is told once.
    if (engine::AudioSource* source = AS.get()) {
      source->playOneShot(hitSFX);
    } else if (!reportedNoSource_) {
      reportedNoSource_ = true;
      log().add(engine::Log::Severity::Error,
                "ProjectileMover on '" + object().path() + "': no AudioSource for its hit sound", object().path(),
                "ProjectileMover");
    }
  }
  // A bullet of a pool that was torn down has no pool to go back to.
  if (MarkForDistroy) world().destroy(&object());
  returnToPool();
  contactNormal = contact.normal;
  // glm::rotation expects unit vectors, hence the normalising. A zero normal has no direction and
  // is replaced by up, which leaves the effect unrotated.
  rot = glm::rotation(glm::vec3(0.f, 1.f, 0.f),
                      glm::length(contact.normal) > 0.f ? glm::normalize(contact.normal) : glm::vec3(0.f, 1.f, 0.f));
  pos = contact.point;
  if (hitEffectTemplate.empty()) return;
  if (engine::SceneObject* effect = GetPooledObject()) {
    effect->setPosition(pos);
    effect->setRotation(rot);
    effect->setActive(true);
  }
}

engine::SceneObject* ProjectileMover::GetPooledObject() {
  // An effect counts as free once it is inactive. While all of them are showing the result is
  // nullptr, and the hit goes without an effect.
  for (const engine::Ref<engine::SceneObject>& e : _hitVFX)
    if (engine::SceneObject* o = e.get(); o && !o->isDestroyPending() && !o->activeInHierarchy()) return o;
  return nullptr;
}

void ProjectileMover::onDestroy() {
  for (const engine::Ref<engine::SceneObject>& e : _hitVFX) {
    engine::SceneObject* o = e.get();
    if (!o) continue;
    if (!o->activeInHierarchy()) {
      world().destroy(o);
    } else if (auto* disabler = o->getComponent<ParticleTimedDisabler>()) {
      // An effect still showing is only marked, so this call does not cut it off.
      disabler->MarkForDistroy = true;
    } else {
      world().destroy(o);
    }
  }
}

void ProjectileMover::describe(engine::TypeInfo<ProjectileMover>& t) {
  t.name("ProjectileMover")
      .field("speed", &ProjectileMover::speed)
      .field("accuracy", &ProjectileMover::accuracy, -1e6f, 1e6f)
      .field("BulletLife", &ProjectileMover::BulletLife)
      .field("hitEffectTemplate", &ProjectileMover::hitEffectTemplate)
      .field("HitEffectsName", &ProjectileMover::HitEffectsName)
      .field("hitSFX", &ProjectileMover::hitSFX)
      .field("MarkForDistroy", &ProjectileMover::MarkForDistroy)
      .field("HitEffectsPoolSize", &ProjectileMover::HitEffectsPoolSize)
      .state("offset", &ProjectileMover::offset)
      .state("t", &ProjectileMover::t)
      .state("pos", &ProjectileMover::pos)
      .state("contactNormal", &ProjectileMover::contactNormal)
      .state("_hitVFX", &ProjectileMover::_hitVFX);
}
