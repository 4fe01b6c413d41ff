/*
 * Drives the hero in two phases: onFrame tests what it stands on and records jump requests, and
 * onPhysicsStep turns the joystick and those requests into forces. JumpBool carries a request from
 * one phase to the other, so a press between two physics steps is not lost.
 */
#include "game/player/PlayerControl.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

PlayerControl::PlayerControl() {
  groundCheck.setLabel("groundCheck");
  anim.setLabel("anim");
}

void PlayerControl::onCreate() {
  groundCheck.reset(&object().require("groundCheck"));
  anim.reset(object().getComponent<engine::Animator>());
}

void PlayerControl::onFrame() {
  auto& physics = world().require<engine::PhysicsWorld2D>();
  glm::vec2 from(object().position());
  glm::vec2 to(groundCheck->position());
  if (!masksRead_) {
    groundMask_ = physics.layerMask("Ground");
    snakeMask_ = physics.layerMask("Snake");
    masksRead_ = true;
  }
  // The hero stands on a layer when the line from its position to groundCheck meets that layer, so
  // moving groundCheck changes how near the ground must be.
  grounded = physics.linecastHits(from, to, groundMask_);
  Snaked = physics.linecastHits(from, to, snakeMask_);
  // This button needs "Ground" underfoot; JumpButton also accepts "Snake".
  if (world().require<engine::InputState>().getButtonDown("Jump") && grounded) JumpBool = true;
  // The effect is optional scene dressing.
  if (engine::SceneObject* effect = GroundPartical.get()) effect->setActive(grounded);
}

void PlayerControl::onPhysicsStep() {
  float h = world().require<engine::InputState>().getTouchAxis("Horizontal");
  anim->setFloat("Speed", std::fabs(h));
  auto& rb = object().requireComponent<engine::Rigidbody2D>();
  // Pushes while slower than the cap in the pushed direction, and always against the motion.
  if (h * rb.getVelocity().x < maxSpeed) rb.addForce({h * moveForce, 0.f});
  glm::vec2 v = rb.getVelocity();
  // Caps the horizontal speed and keeps its direction: with maxSpeed 5, -7 becomes -5. The
  // vertical part passes through unchanged, so jumps and falls are not slowed.
  if (std::fabs(v.x) > maxSpeed) rb.setVelocity({std::copysign(maxSpeed, v.x), v.y});
  // With the joystick at rest, h is 0 and neither case holds, so the hero keeps its last facing.
  if ((h > 0.f && !facingRight) || (h < 0.f && facingRight)) Flip();
  if (JumpBool) {
    anim->setTrigger("Jump");
    if (const engine::AudioClip* clip = random().pick(jumpClips))
      engine::AudioSource::playClipAtPoint(world(), *clip, object().position());
    rb.addForce({0.f, jumpForce});
    // Without this reset, every later step would add the jump force again.
    JumpBool = false;
  }
}

// Only records the request, judged by the ground tests of the latest frame; the force follows in
// the next physics step.
void PlayerControl::JumpButton() {
  if (grounded || Snaked) JumpBool = true;
}

// Negating the x scale mirrors the hero together with its children, 1.5 becoming -1.5. The flag
// and the scale must change together, or the gun would fire away from the visible facing.
void PlayerControl::Flip() {
  facingRight = !facingRight;
  glm::vec3 s = object().localScale();
  s.x = -s.x;
  object().setLocalScale(s);
}

void PlayerControl::describe(engine::TypeInfo<PlayerControl>& t) {
  t.name("PlayerControl")
      .field("facingRight", &PlayerControl::facingRight)
      .field("JumpBool", &PlayerControl::JumpBool)
      .field("moveForce", &PlayerControl::moveForce)
      .field("maxSpeed", &PlayerControl::maxSpeed, 0.f, engine::Rigidbody2D::kMaxContentSpeed)
      .field("jumpClips", &PlayerControl::jumpClips)
      .field("jumpForce", &PlayerControl::jumpForce)
      .field("GroundPartical", &PlayerControl::GroundPartical)
      .state("grounded", &PlayerControl::grounded)
      .state("Snaked", &PlayerControl::Snaked)
      .op("JumpButton", &PlayerControl::JumpButton);
}
