#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// What every pickup shares. It is carried down on a delivery object (the root of its hierarchy,
// with an animator) until its trigger first touches "ground": then it fires "Land" on the root's
// animator, detaches and falls as a body of its own. The hero ("Player") collects it, which
// removes the root of its hierarchy. Uncollected, it expires after its lifetime: while still
// carried it takes its carrier with it, once landed it goes alone.
class Pickup : public engine::Component {
 public:
  void onCreate() override;
  void onFirstFrame() override;
  void onTriggerEnter(const engine::Contact2D& contact) override;
  // The lifetime's end (scheduled by name on the first frame).
  void Expire();

  bool isLanded() const { return landed; }
  // Seconds of game time an uncollected pickup stays.
  float lifetime() const { return lifetime_; }

 protected:
  Pickup(float lifetime, bool landAnimation);
  // Grants the pickup to the hero (the object of the collider that touched it).
  virtual void grant(engine::SceneObject& hero) = 0;
  // The root of the pickup's hierarchy (its own object once it has landed).
  engine::SceneObject& root() const;

  template <class T>
  static void describePickup(engine::TypeInfo<T>& t) {
    t.state("landed", &Pickup::landed).op("Expire", static_cast<void (T::*)()>(&Pickup::Expire));
  }

  // Adds `bonus` to the hero's health, held within 0..100, and redraws the health bar.
  static void heal(engine::SceneObject& hero, float bonus);

  engine::Ref<engine::Animator> anim;
  bool landed = false;

 private:
  void land();

  float lifetime_;
  bool landAnimation_;
};
