/*
 * Answers point, circle and line queries in two stages: Box2D's broad phase or ray cast proposes
 * fixtures, then passes() filters them by layer and trigger setting and exact shape tests drop the
 * near misses. The list queries for points and circles share queryAABB(), which also removes
 * duplicates and sorts by serial. The line casts add a point query at their start, because Box2D
 * does not report a shape that the ray begins in. The simulation must have been set before any
 * query with finite input.
 */
#include "engine/physics2d/PhysicsQueries2D.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics2d/Box2DConversions.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

// Layer n is bit n of the mask, so layer 3 needs bit value 8. The layer has to lie within 0 to 31
// for the shift to be defined.
bool PhysicsQueries2D::passes(const Collider2D& c, uint32_t mask) const {
  if (!(mask & (1u << c.physicsLayer()))) return false;
  if (!queriesHitTriggers && c.fixture() && c.fixture()->IsSensor()) return false;
  return true;
}

namespace {
bool bySerial(const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); }
}  // namespace

// Gives candidates only: Box2D keeps its broad-phase boxes a little larger than the shapes, so a
// collider found here may still miss the box. Callers follow with an exact test. The sort covers
// the whole of `out`, and it brings equal pointers together for unique().
void PhysicsQueries2D::queryAABB(const glm::vec2& lo, const glm::vec2& hi, uint32_t mask,
                                 std::vector<Collider2D*>& out) const {
  struct Cb final : b2QueryCallback {
    const PhysicsQueries2D* self;
    uint32_t mask;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = colliderOf(f);
      if (c && self->passes(*c, mask)) out->push_back(c);
      return true;
    }
  } cb;
  cb.self = this;
  cb.mask = mask;
  cb.out = &out;
  b2AABB box;
  box.lowerBound = toB2(lo);
  box.upperBound = toB2(hi);
  b2_->QueryAABB(&cb, box);
  // A chain has one broad-phase entry per segment: report it once.
  std::sort(out.begin(), out.end(), bySerial);
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsQueries2D::overlapPointAll(const glm::vec2& point, uint32_t mask, std::vector<Collider2D*>& out) const {
  out.clear();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  queryAABB(point, point, mask, out);
  b2Vec2 p = toB2(point);
  // The fixture is there for each candidate, since the candidate was found through it. Edges and
  // chains have no inside, so TestPoint drops them.
  out.erase(std::remove_if(out.begin(), out.end(), [&](Collider2D* c) { return !c->fixture()->TestPoint(p); }),
            out.end());
  std::sort(out.begin(), out.end(), bySerial);
}

std::vector<Collider2D*> PhysicsQueries2D::overlapPointAll(const glm::vec2& point, uint32_t mask) const {
  std::vector<Collider2D*> out;
  overlapPointAll(point, mask, out);
  return out;
}

Collider2D* PhysicsQueries2D::overlapPoint(const glm::vec2& point, uint32_t mask) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  struct Cb final : b2QueryCallback {
    const PhysicsQueries2D* self;
    uint32_t mask;
    b2Vec2 p;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = colliderOf(f);
      // The serial comparison comes before TestPoint, so the shape test is skipped for colliders
      // that could not replace the best one. The broad phase reports in no useful order, so the
      // search goes on to the end.
      if (c && self->passes(*c, mask) && (!best || c->serial() < best->serial()) && f->TestPoint(p)) best = c;
      return true;
    }
  } cb;
  cb.self = this;
  cb.mask = mask;
  cb.p = toB2(point);
  b2AABB box;
  box.lowerBound = box.upperBound = cb.p;
  b2_->QueryAABB(&cb, box);
  return cb.best;
}

std::vector<Collider2D*> PhysicsQueries2D::overlapCircleAll(const glm::vec2& center, float radius,
                                                            uint32_t mask) const {
  std::vector<Collider2D*> out;
  // Written as !(radius >= 0) so that NaN is refused along with negative radii.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(radius >= 0.f) || !std::isfinite(radius)) return out;
  queryAABB(center - glm::vec2(radius), center + glm::vec2(radius), mask, out);
  b2CircleShape circle;
  circle.m_p.SetZero();
  // A radius of 0 is allowed and tested as a tiny circle, which makes it close to a point test
  // that can also touch edges and chains.
  circle.m_radius = std::max(radius, 1e-6f);
  b2Transform xf;
  xf.Set(toB2(center), 0.f);
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](Collider2D* c) {
                             const b2Fixture* f = c->fixture();
                             const b2Transform& bx = f->GetBody()->GetTransform();
                             // One overlapping child is enough to keep the collider; it is removed
                             // when all its children miss.
                             for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                               if (b2TestOverlap(&circle, 0, f->GetShape(), i, xf, bx)) return false;
                             return true;
                           }),
            out.end());
  std::sort(out.begin(), out.end(), bySerial);
  return out;
}

Collider2D* PhysicsQueries2D::overlapCircle(const glm::vec2& center, float radius, uint32_t mask) const {
  std::vector<Collider2D*> all = overlapCircleAll(center, radius, mask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> PhysicsQueries2D::linecastAll(const glm::vec2& from, const glm::vec2& to,
                                                        uint32_t mask) const {
  std::vector<RaycastHit2D> hits;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return hits;
  if (glm::length(to - from) < 1e-6f) {
    // A segment of no length: Box2D cannot cast it; what holds the point is what it touches.
    for (Collider2D* c : overlapPointAll(from, mask)) hits.push_back({c, from, glm::vec2(0.f), 0.f});
    return hits;
  }
  struct Cb final : b2RayCastCallback {
    const PhysicsQueries2D* self;
    uint32_t mask;
    std::vector<RaycastHit2D>* hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = colliderOf(f);
      if (c && self->passes(*c, mask)) hits->push_back({c, toGlm(point), toGlm(normal), fraction});
      return 1.f;  // keep going: every crossing is wanted
    }
  } cb;
  cb.self = this;
  cb.mask = mask;
  cb.hits = &hits;
  b2_->RayCast(&cb, toB2(from), toB2(to));
  // A chain reports each child it crosses; keep the nearest crossing per collider.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider->serial() != b.collider->serial() ? a.collider->serial() < b.collider->serial()
                                                        : a.fraction < b.fraction;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
             hits.end());
  // The sort has to be stable: hits at equal fractions keep the serial order they have from the
  // sort above.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  // A start point inside a solid shape is a hit too (Box2D ray casts ignore shapes they start in).
  std::vector<Collider2D*> inside = overlapPointAll(from, mask);
  // Walked backwards because each insert goes to the front: with 2 and 5 inside, 5 goes in first
  // and 2 lands before it, which leaves registration order.
  for (auto it = inside.rbegin(); it != inside.rend(); ++it)
    if (std::none_of(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == *it; }))
      hits.insert(hits.begin(), RaycastHit2D{*it, from, glm::vec2(0.f), 0.f});
  return hits;
}

bool PhysicsQueries2D::linecastHits(const glm::vec2& from, const glm::vec2& to, uint32_t mask) const {
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return false;
  // A start point inside a collider is a hit, as in linecastAll (also for a segment of no length).
  if (overlapPoint(from, mask)) return true;
  if (glm::length(to - from) < 1e-6f) return false;
  struct Cb final : b2RayCastCallback {
    const PhysicsQueries2D* self;
    uint32_t mask;
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
      Collider2D* c = colliderOf(f);
      // Returning 1 leaves the ray at full length, so a filtered collider does not hide the ones
      // behind it.
      if (!c || !self->passes(*c, mask)) return 1.f;
      hit = true;
      return 0.f;  // one is enough
    }
  } cb;
  cb.self = this;
  cb.mask = mask;
  b2_->RayCast(&cb, toB2(from), toB2(to));
  return cb.hit;
}

RaycastHit2D PhysicsQueries2D::linecast(const glm::vec2& from, const glm::vec2& to, uint32_t mask) const {
  // Does the full work of linecastAll(), sorting included, and takes the first hit; with no hit
  // the result has a null collider and tests false.
  std::vector<RaycastHit2D> all = linecastAll(from, to, mask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace engine
