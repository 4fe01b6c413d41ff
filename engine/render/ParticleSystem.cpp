/*
 * Moves a set of particles through the world and spawns new ones from a steady rate and timed
 * bursts within one emission cycle. Each frame onFrame passes game time and project gravity to
 * simulate, which ages, moves and removes the existing particles before it asks emit for new ones.
 * Play starts a cycle from zero, while Stop only ends emission, so particles already out live on
 * until their lifetime is over. The steady rate and the bursts all go through emit, which drops
 * whatever exceeds the room left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void FieldCodec<ParticleCount>::read(const nlohmann::json& j, ParticleCount& v, LoadContext& ctx) {
  int count = 0;
  FieldCodec<int>::read(j, count, ctx);
  // v is assigned only after this check, so a rejected count leaves the previous value in place.
  if (count < 0 || count > ParticleCount::kMax)
    throw FieldError("expected 0 to " + std::to_string(ParticleCount::kMax) + " particles, got " +
                     std::to_string(count));
  v = count;
}

void ParticleSystem::Play() {
  // A call while playing changes nothing; restarting the cycle takes a Stop or Clear first.
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.f;
  emitDebt_ = 0.f;
  // Bursts at time 0 come out at once, so an effect shows on the frame it starts.
  for (const glm::vec2& b : bursts)
    if (b.x <= 0.f) emit(b.y);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::onActivate() {
  Drawable::onActivate();
  // The reset comes before Play: a playing_ still set would make Play return early, and clearing
  // afterwards would erase its time 0 bursts.
  particles_.clear();
  playing_ = false;
  if (playOnAwake) Play();
}

void ParticleSystem::onFrame() { simulate(time().deltaTime, world().project.gravityY); }

void ParticleSystem::simulate(float dt, float gravityY) {
  if (dt < 0.f) dt = 0.f;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already counts in this step: at -10 with
    // modifier 1 and dt 0.1, a resting particle gets velocity -1 and moves -0.1.
    p.velocity.y += gravityY * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before anything is emitted, so their places count as room in emit.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!playing_ || dt == 0.f) return;
  // The 1 ms minimum keeps fmod below from dividing by a zero duration.
  float cycle = std::max(duration, 1e-3f);
  float from = cycleTime_, to = cycleTime_ + dt;
  // The interval excludes from and includes to, so a burst lying on a frame boundary comes out
  // once. Bursts at time 0 are left to Play and to the wrap below.
  for (const glm::vec2& b : bursts)
    if (b.x > from && b.x <= std::min(to, cycle)) emit(b.y);
  float steady = std::min(to, cycle) - from;
  // More than a full system's worth is never owed, so any rate converts to a count safely.
  emitDebt_ = std::min(emitDebt_ + std::max(0.f, rateOverTime) * steady, float(ParticleCount::kMax));
  // Negated so that NaN, which fails every comparison, also resets the debt.
  if (!(emitDebt_ >= 0.f)) emitDebt_ = 0.f;
  // The fraction is carried over: at 10 per second and dt 0.016 the debt grows by 0.16, so the
  // seventh frame reaches 1.12, emits one and keeps 0.12.
  const float whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  emit(whole);
  cycleTime_ = to;
  if (cycleTime_ >= cycle) {
    if (looping) {
      // With a cycle of 1, a time of 1.05 becomes 0.05, and the bursts from 0 to 0.05 of the new
      // cycle come out now.
      cycleTime_ = std::fmod(cycleTime_, cycle);
      for (const glm::vec2& b : bursts)
        if (b.x <= cycleTime_) emit(b.y);
    } else {
      playing_ = false;
      cycleTime_ = cycle;
    }
  }
}

void ParticleSystem::emit(float count) {
  // Room is negative when maxParticles was lowered below the number alive; nothing is emitted
  // until enough have expired.
  const int room = std::min(maxParticles.value, ParticleCount::kMax) - int(particles_.size());
  if (!(count >= 1.f) || room <= 0) return;
  // Compared as float first, so a huge burst count is never converted to int; otherwise the
  // fraction is cut, 2.7 giving 2.
  const int emitted = count >= float(room) ? room : int(count);
  glm::vec3 origin = object().position();
  float turn = object().eulerAngles().z;
  for (int i = 0; i < emitted; ++i) {
    // Half the spread lies on each side: direction 90 with spread 30 gives 75 to 105 degrees, plus
    // the object's turn.
    float angle = (direction + turn + rng_.range(-0.5f, 0.5f) * spreadAngle) * 3.14159265f / 180.f;
    Particle p;
    p.position = {origin.x, origin.y};
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * startSpeed;
    p.age = 0.f;
    // Never zero, because drawing divides age by lifetime.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::dumpExtra(nlohmann::json& out) const {
  out["playing"] = playing_;
  out["particles"] = particles_.size();
}

void ParticleSystem::describe(TypeInfo<ParticleSystem>& t) {
  t.name("ParticleSystem")
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("direction", &ParticleSystem::direction)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("sprite", &ParticleSystem::sprite)
      .field("sortingLayer", &ParticleSystem::sortingLayer)
      .field("orderInLayer", &ParticleSystem::orderInLayer)
      .op("Play", &ParticleSystem::Play)
      .op("Stop", &ParticleSystem::Stop)
      .op("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
