/*
 * Runs a pickup's life: it binds the root's animator, schedules the expiry and then reacts to
 * triggers. Touching the hero calls the subclass's grant and destroys the hierarchy; touching
 * ground detaches the pickup, which makes it its own root. Subclasses that override onCreate or
 * onFirstFrame must call these versions.
 */
#include "game/pickups/Pickup.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/player/PlayerHealth.h"

Pickup::Pickup(float lifetime, bool landAnimation) : lifetime_(lifetime), landAnimation_(landAnimation) {
  anim.setLabel("anim");
}

// Bound while the carrier is still the root; after landing, root() no longer leads to it.
void Pickup::onCreate() { anim.reset(root().getComponent<engine::Animator>()); }

void Pickup::onFirstFrame() { invoke("Expire", lifetime_); }

void Pickup::Expire() {
  // A carried pickup takes its carrier along: nothing is left hanging in the sky.
  world().destroy(landed ? &object() : &root());
}

engine::SceneObject& Pickup::root() const {
  engine::SceneObject* o = &object();
  while (o->parent()) o = o->parent();
  return *o;
}

void Pickup::onTriggerEnter(const engine::Contact2D& contact) {
  if (contact.otherTag == "Player") {
    // The grant comes before the destroy because subclasses read this object's position in it.
    grant(*contact.otherObject);
    world().destroy(&root());
  } else if (contact.otherTag == "ground" && !landed) {
    land();
  }
}

void Pickup::land() {
  if (landAnimation_)
    if (engine::Animator* a = anim.get()) a->setTrigger("Land");
  object().setParent(nullptr, true);
  if (!object().getComponent<engine::Rigidbody2D>()) object().addComponent<engine::Rigidbody2D>();
  // Further ground contacts now skip land(), and Expire removes just this object.
  landed = true;
}

void Pickup::heal(engine::SceneObject& hero, float bonus) {
  auto& health = hero.requireComponent<PlayerHealth>();
  // Health 90 with a bonus of 25 ends at 100, not 115.
  health.health = std::clamp(health.health + bonus, 0.f, 100.f);
  health.UpdateHealthBar();
}
