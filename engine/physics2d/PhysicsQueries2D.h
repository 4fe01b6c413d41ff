#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

class b2World;

namespace engine {

class Collider2D;

// One hit of a line cast.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.f};
  glm::vec2 normal{0.f};
  // Position of the hit along the line, 0 at its start and 1 at its end.
  float fraction = 0.f;
  explicit operator bool() const { return collider != nullptr; }
};

// Line casts and overlap tests against the colliders of one simulation, on the layers of a
// mask. Results come in registration order (line casts nearest first), so runs repeat exactly.
// Points that are not finite and negative radii touch nothing. PhysicsWorld2D answers these
// for its own simulation.
class PhysicsQueries2D {
 public:
  // Whether queries report trigger colliders.
  bool queriesHitTriggers = true;

  // The nearest collider on a layer of `mask` that the segment from `from` to `to` crosses.
  RaycastHit2D linecast(const glm::vec2& from, const glm::vec2& to, uint32_t mask = ~0u) const;
  // Every collider crossed, nearest first (equal distances in registration order). A start
  // point inside a collider is a hit at fraction 0.
  std::vector<RaycastHit2D> linecastAll(const glm::vec2& from, const glm::vec2& to, uint32_t mask = ~0u) const;
  // Whether the segment crosses or starts in any collider on a layer of `mask` (linecast finds
  // one); stops at the first it finds, for per-frame checks that need no more.
  bool linecastHits(const glm::vec2& from, const glm::vec2& to, uint32_t mask = ~0u) const;
  // Colliders containing `point`, in registration order. The first, or nullptr.
  Collider2D* overlapPoint(const glm::vec2& point, uint32_t mask = ~0u) const;
  std::vector<Collider2D*> overlapPointAll(const glm::vec2& point, uint32_t mask = ~0u) const;
  // As above, into `out` (cleared first), for callers that reuse one list every step.
  void overlapPointAll(const glm::vec2& point, uint32_t mask, std::vector<Collider2D*>& out) const;
  // Colliders overlapping the circle, in registration order.
  Collider2D* overlapCircle(const glm::vec2& center, float radius, uint32_t mask = ~0u) const;
  std::vector<Collider2D*> overlapCircleAll(const glm::vec2& center, float radius, uint32_t mask = ~0u) const;

 protected:
  PhysicsQueries2D() = default;
  ~PhysicsQueries2D() = default;
  // The simulation to query; the owner sets it once it has made it.
  void setSimulation(const b2World* simulation) { b2_ = simulation; }

 private:
  bool passes(const Collider2D& c, uint32_t mask) const;
  void queryAABB(const glm::vec2& lo, const glm::vec2& hi, uint32_t mask, std::vector<Collider2D*>& out) const;

  const b2World* b2_ = nullptr;
};

}  // namespace engine
