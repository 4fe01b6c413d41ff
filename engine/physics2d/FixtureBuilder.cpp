#include "engine/physics2d/FixtureBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Box2DConversions.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {

// An outline in body space, ready for a fixture.
struct BuiltShape {
  ColliderShape2D::Kind kind = ColliderShape2D::Kind::Polygon;
  std::vector<glm::vec2> points;
  float radius = 0.f;
  // Refused for its size (or a number that is not finite), not for having no extent.
  bool tooLarge = false;
  b2PolygonShape polygon;
  b2CircleShape circle;
  b2EdgeShape edge;
  b2ChainShape chain;
  const b2Shape* shape() const {
    switch (kind) {
      case ColliderShape2D::Kind::Polygon:
        return &polygon;
      case ColliderShape2D::Kind::Circle:
        return &circle;
      case ColliderShape2D::Kind::Edge:
        return &edge;
      case ColliderShape2D::Kind::Chain:
        return &chain;
    }
    return &polygon;
  }
};

bool sameShape(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-6f || std::fabs(a[i].y - b[i].y) > 1e-6f) return false;
  return true;
}

// Whether the outline lies within the extent the simulation takes from its body.
bool withinExtent(BuiltShape& s) {
  auto fits = [](float v) { return std::fabs(v) <= PhysicsWorld2D::kLargestExtent; };  // false for NaN
  bool ok = fits(s.radius);
  for (const glm::vec2& p : s.points) ok = ok && fits(p.x) && fits(p.y);
  s.tooLarge = !ok;
  return ok;
}

float polygonArea(const std::vector<glm::vec2>& p) {
  // Area of the convex hull's bounding extent is enough to reject degenerate outlines.
  float twice = 0.f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2& a = p[i];
    const glm::vec2& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

// The collider's outline in the frame of `body` (its position and angle, no scale).
bool bodySpaceShape(const Collider2D& c, const b2Body& body, BuiltShape& out) {
  ColliderShape2D local;
  if (!c.localShape(local)) return false;
  // Object space to body space: the body frame has the body's position and angle, no scale. It
  // is taken where the body's object is: a body following its object may be a frame behind it.
  b2Transform frame = body.GetTransform();
  if (const Rigidbody2D* owner = c.attachedRigidbody()) {
    const glm::vec3 p = owner->object().position();
    frame.Set(b2Vec2(p.x, p.y), angleZ(owner->object().rotation()));
  }
  glm::mat4 bodyToWorld = glm::rotate(glm::translate(glm::mat4(1.f), glm::vec3(frame.p.x, frame.p.y, 0.f)),
                                      frame.q.GetAngle(), glm::vec3(0.f, 0.f, 1.f));
  glm::mat4 m = glm::inverse(bodyToWorld) * c.object().localToWorld();
  auto apply = [&](const glm::vec2& p) { return glm::vec2(m * glm::vec4(p, 0.f, 1.f)); };
  out.kind = local.kind;
  out.points.clear();
  switch (local.kind) {
    case ColliderShape2D::Kind::Circle: {
      glm::vec2 ax(m[0]), ay(m[1]);
      out.radius = local.radius * std::max(glm::length(ax), glm::length(ay));
      out.points.push_back(apply(local.center));
      if (!withinExtent(out) || !(out.radius > b2_linearSlop)) return false;
      out.circle.m_p = toB2(out.points[0]);
      out.circle.m_radius = out.radius;
      return true;
    }
    case ColliderShape2D::Kind::Polygon: {
      if (local.points.size() < 3 || local.points.size() > b2_maxPolygonVertices) return false;
      for (const auto& p : local.points) out.points.push_back(apply(p));
      if (!withinExtent(out) || !(polygonArea(out.points) > b2_linearSlop * b2_linearSlop)) return false;
      std::vector<b2Vec2> v;
      for (const auto& p : out.points) v.push_back(toB2(p));
      out.polygon.Set(v.data(), static_cast<int32>(v.size()));
      return true;
    }
    case ColliderShape2D::Kind::Edge:
    case ColliderShape2D::Kind::Chain: {
      for (const auto& p : local.points) {
        glm::vec2 q = apply(p);
        // Box2D needs distinct consecutive vertices.
        if (!out.points.empty() && glm::length(q - out.points.back()) <= b2_linearSlop) continue;
        out.points.push_back(q);
      }
      if (!withinExtent(out) || out.points.size() < 2) return false;
      if (out.points.size() == 2) {
        out.kind = ColliderShape2D::Kind::Edge;
        out.edge.SetTwoSided(toB2(out.points[0]), toB2(out.points[1]));
      } else {
        out.kind = ColliderShape2D::Kind::Chain;
        std::vector<b2Vec2> v;
        for (const auto& p : out.points) v.push_back(toB2(p));
        out.chain.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
      }
      return true;
    }
  }
  return false;
}

}  // namespace

void FixtureBuilder::build(Collider2D& c) {
  if (c.fixture_) {
    c.body_->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  BuiltShape s;
  if (!bodySpaceShape(c, *c.body_, s)) {
    c.builtPoints_.clear();
    if (!c.reportedShape_)
      c.world().log.error(c.typeName() + " on '" + c.object().path() +
                          (s.tooLarge ? "': its outline reaches past 1e5 from its body (size, scale or offset); it "
                                        "touches nothing"
                                      : "': its outline has no extent (too few points, zero size or zero scale); it "
                                        "touches nothing"));
    c.reportedShape_ = true;
    return;
  }
  b2FixtureDef def;
  def.shape = s.shape();
  def.density = c.density;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = c.body_->CreateFixture(&def);
  c.builtPoints_ = s.points;
  c.builtRadius_ = s.radius;
}

bool FixtureBuilder::update(Collider2D& c) {
  if (!c.body_) return false;
  BuiltShape s;
  bool ok = bodySpaceShape(c, *c.body_, s);
  if (ok && c.fixture_ && sameShape(s.points, c.builtPoints_) && s.radius == c.builtRadius_) return false;
  if (ok && c.fixture_ && s.kind != ColliderShape2D::Kind::Chain &&
      c.fixture_->GetShape()->GetType() == s.shape()->GetType()) {
    // In place, so contacts in progress carry on (a mirrored enemy stays inside a trigger).
    switch (s.kind) {
      case ColliderShape2D::Kind::Polygon:
        *static_cast<b2PolygonShape*>(c.fixture_->GetShape()) = s.polygon;
        break;
      case ColliderShape2D::Kind::Circle:
        *static_cast<b2CircleShape*>(c.fixture_->GetShape()) = s.circle;
        break;
      case ColliderShape2D::Kind::Edge:
        *static_cast<b2EdgeShape*>(c.fixture_->GetShape()) = s.edge;
        break;
      case ColliderShape2D::Kind::Chain:
        break;
    }
    c.builtPoints_ = s.points;
    c.builtRadius_ = s.radius;
    c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());  // refreshes the broad phase
  } else {
    build(c);
  }
  return true;
}

}  // namespace engine
