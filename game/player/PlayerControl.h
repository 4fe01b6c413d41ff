#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// Runs the hero left and right under the on-screen joystick with forces and a speed cap, turns
// it to face the way it runs, and jumps when it stands on ground.
class PlayerControl : public engine::Component {
 public:
  // Which way the hero faces (read by the gun).
  bool facingRight = true;
  // A jump to carry out in the next physics step.
  bool JumpBool = false;
  // Horizontal force per unit of joystick input.
  float moveForce = 365.f;
  // Horizontal speed limit, world units per second.
  float maxSpeed = 5.f;
  // Jump sounds; one per jump, picked at random.
  std::vector<engine::AudioClip> jumpClips;
  // Upward force of a jump.
  float jumpForce = 1000.f;
  // Ground effect, shown exactly while the hero is grounded.
  engine::Ref<engine::SceneObject> GroundPartical;

  PlayerControl();
  void onCreate() override;
  void onFrame() override;
  void onPhysicsStep() override;
  // The on-screen jump button: jumps from "Ground" or "Snake".
  void JumpButton();

  bool isGrounded() const { return grounded; }
  bool isSnaked() const { return Snaked; }

  static void describe(engine::TypeInfo<PlayerControl>& t);

 private:
  void Flip();

  engine::Ref<engine::SceneObject> groundCheck;
  bool grounded = false;
  bool Snaked = false;
  engine::Ref<engine::Animator> anim;
  // The layer masks of the ground checks, looked up on the first frame that needs them.
  bool masksRead_ = false;
  uint32_t groundMask_ = 0, snakeMask_ = 0;
};
