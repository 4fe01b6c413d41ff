#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.f;
  emitDebt_ = 0.f;
  // Bursts at time 0 come out at once, so an effect shows on the frame it starts.
  for (const glm::vec2& b : bursts)
    if (b.x <= 0.f) emit(int(b.y));
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::onActivate() {
  Drawable::onActivate();
  particles_.clear();
  playing_ = false;
  if (playOnAwake) Play();
}

void ParticleSystem::onFrame() { simulate(time().deltaTime, world().project.gravityY); }

void ParticleSystem::simulate(float dt, float gravityY) {
  if (dt < 0.f) dt = 0.f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravityY * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!playing_ || dt == 0.f) return;
  float cycle = std::max(duration, 1e-3f);
  float from = cycleTime_, to = cycleTime_ + dt;
  for (const glm::vec2& b : bursts)
    if (b.x > from && b.x <= std::min(to, cycle)) emit(int(b.y));
  float steady = std::min(to, cycle) - from;
  emitDebt_ += std::max(0.f, rateOverTime) * steady;
  int whole = int(emitDebt_);
  emitDebt_ -= float(whole);
  emit(whole);
  cycleTime_ = to;
  if (cycleTime_ >= cycle) {
    if (looping) {
      cycleTime_ = std::fmod(cycleTime_, cycle);
      for (const glm::vec2& b : bursts)
        if (b.x <= cycleTime_) emit(int(b.y));
    } else {
      playing_ = false;
      cycleTime_ = cycle;
    }
  }
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  glm::vec3 origin = object().position();
  float turn = object().eulerAngles().z;
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    float angle = (direction + turn + unit(rng_) * spreadAngle) * 3.14159265f / 180.f;
    Particle p;
    p.position = {origin.x, origin.y};
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * startSpeed;
    p.age = 0.f;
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
