#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRef.h"

namespace engine {

// How many particles one system may keep alive: 0 to kMax, anything else is a content error.
struct ParticleCount {
  static constexpr int kMax = 10000;
  int value = 0;
  ParticleCount(int count = 0) : value(count) {}
  operator int() const { return value; }
};

template <>
struct FieldCodec<ParticleCount> {
  static void read(const nlohmann::json& j, ParticleCount& v, LoadContext& ctx);
  static nlohmann::json write(const ParticleCount& v) { return v.value; }
};

// Emits short-lived sprites from its object: a steady rate and timed bursts over `duration`
// seconds of game time (again and again when looping). Particles move in the world once
// emitted, fall with gravity and change colour and size over their life. It draws with its
// own random generator so effects never change the game's shared random sequence.
class ParticleSystem : public Drawable {
 public:
  ParticleSystem() : Drawable(Kind::Particles) {}

  // Seconds of one emission cycle.
  float duration = 1.f;
  bool looping = false;
  // Starts playing when the object becomes active.
  bool playOnAwake = true;
  // Seconds each particle lives.
  float startLifetime = 1.f;
  // Initial speed in world units per second.
  float startSpeed = 3.f;
  // Emission direction (degrees, 90 is up, turned with the object) and the spread around it.
  float direction = 90.f;
  float spreadAngle = 360.f;
  // Size (world units) at birth and at death.
  float startSize = 0.3f;
  float endSize = 0.f;
  Color startColor{1.f, 1.f, 1.f, 1.f};
  Color endColor{1.f, 1.f, 1.f, 0.f};
  // Multiplies the project's gravity.
  float gravityModifier = 0.f;
  // Particles per second while playing.
  float rateOverTime = 10.f;
  // Bursts: [time in the cycle, count].
  std::vector<glm::vec2> bursts;
  // Particles alive at most (never more than ParticleCount::kMax, also when code sets it).
  ParticleCount maxParticles = 500;
  SpriteRef sprite = "particle_dot";
  std::string sortingLayer = "Effects";
  int orderInLayer = 0;

  struct Particle {
    glm::vec2 position;
    glm::vec2 velocity;
    float age;
    float lifetime;
  };

  void Play();
  void Stop();
  // Stops and removes every particle.
  void Clear();
  bool isPlaying() const { return playing_; }
  // Playing or still showing particles.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float cycleTime() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `dt` seconds with gravity `gravityY` (world units per second squared).
  void simulate(float dt, float gravityY);

  void onActivate() override;
  void onFrame() override;
  void dumpExtra(nlohmann::json& out) const override;
  static void describe(TypeInfo<ParticleSystem>& t);

 private:
  // Emits `count` particles (a whole number of them, at most the room left).
  void emit(float count);

  bool playing_ = false;
  float cycleTime_ = 0.f;
  float emitDebt_ = 0.f;
  std::vector<Particle> particles_;
  Random rng_{12345u};
};

}  // namespace engine
