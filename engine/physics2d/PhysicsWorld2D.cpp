#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <box2d/box2d.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2Vec2 toB2(const glm::vec2& v) { return {v.x, v.y}; }
glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }

b2Transform frameOf(const SceneObject& o) {
  glm::vec3 p = o.position();
  b2Transform xf;
  xf.Set(b2Vec2(p.x, p.y), angleZ(o.rotation()));
  return xf;
}

bool sameShape(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-6f || std::fabs(a[i].y - b[i].y) > 1e-6f) return false;
  return true;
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

}  // namespace

float angleZ(const glm::quat& q) {
  glm::vec3 x = q * glm::vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x);
}

uint64_t chainVersion(const SceneObject& o) {
  uint64_t v = 0;
  for (const SceneObject* p = &o; p; p = p->parent()) v += p->transformVersion();
  return v;
}

// An outline in body space, ready for a fixture.
struct BuiltShape {
  ColliderShape2D::Kind kind = ColliderShape2D::Kind::Polygon;
  std::vector<glm::vec2> points;
  float radius = 0.f;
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

// Records contacts during the step; nothing reaches components until the step is over.
class PhysicsWorld2D::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld2D& p) : p_(p) {}
  void BeginContact(b2Contact* contact) override { report(contact, true); }
  void EndContact(b2Contact* contact) override { report(contact, false); }

 private:
  void report(b2Contact* contact, bool begin) {
    if (p_.suppressEvents_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    bool trigger = fa->IsSensor() || fb->IsSensor();
    // Components hear of solid contacts only when they begin.
    if (!trigger && !begin) return;
    Event e;
    e.kind = trigger ? (begin ? Event::TriggerEnter : Event::TriggerExit) : Event::Collision;
    e.a.reset(colliderOf(fa));
    e.b.reset(colliderOf(fb));
    if (!trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      if (n > 0) e.point = toGlm(wm.points[0]);
      e.normal = toGlm(wm.normal);  // from A towards B
      b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]);
      b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]);
      e.relativeVelocity = toGlm(vb - va);
    }
    p_.events_.push_back(std::move(e));
  }
  PhysicsWorld2D& p_;
};

// Layers collide as the project's matrix says.
class PhysicsWorld2D::Filter final : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld2D& p) : p_(p) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = colliderOf(fa);
    const Collider2D* b = colliderOf(fb);
    if (!a || !b) return true;
    return p_.world_.project.layersCollide(a->physicsLayer(), b->physicsLayer());
  }

 private:
  PhysicsWorld2D& p_;
};

PhysicsWorld2D::PhysicsWorld2D(World& world)
    : world_(world),
      b2_(std::make_unique<b2World>(b2Vec2(0.f, world.project.gravityY))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
  b2_->SetContactListener(listener_.get());
  b2_->SetContactFilter(filter_.get());
  world_.addSubsystem(this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  world_.removeSubsystem(this);
  // Components outlive this world in some orders of teardown: cut their links first.
  for (Rigidbody2D* rb : bodies_) {
    for (Collider2D* c : rb->colliders_) {
      c->physics_ = nullptr;
      c->fixture_ = nullptr;
      c->body_ = nullptr;
      c->attached_ = nullptr;
      c->registered_ = false;
    }
    rb->colliders_.clear();
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (Collider2D* c : statics_) {
    c->physics_ = nullptr;
    c->fixture_ = nullptr;
    c->body_ = c->ownStatic_ = nullptr;
    c->registered_ = false;
  }
  suppressEvents_ = true;
}

PhysicsWorld2D* PhysicsWorld2D::of(const World& world) { return world.subsystem<PhysicsWorld2D>(); }

PhysicsWorld2D& PhysicsWorld2D::require(const World& world) {
  if (PhysicsWorld2D* p = of(world)) return *p;
  throw MissingContent("the world has no 2D physics");
}

void PhysicsWorld2D::setGravity(const glm::vec2& g) { b2_->SetGravity(toB2(g)); }
glm::vec2 PhysicsWorld2D::gravity() const { return toGlm(b2_->GetGravity()); }

void PhysicsWorld2D::reportOnce(const std::string& key, const std::string& message) {
  if (reported_.insert(key).second) world_.log.error(message);
}

uint32_t PhysicsWorld2D::layerMask(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (const std::string& n : names) {
    int i = world_.project.layerIndex(n);
    if (i < 0) {
      reportOnce("mask:" + n, "physics query: layer '" + n + "' is not one of the project's layers");
      continue;
    }
    mask |= 1u << i;
  }
  return mask;
}

// ---- registration ------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld2D::nearestBody(const SceneObject& o) const {
  for (const SceneObject* p = &o; p; p = p->parent())
    for (const auto& comp : p->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_ && rb->physics_ == this) return rb;
  return nullptr;
}

void PhysicsWorld2D::addBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  SceneObject& o = rb.object();
  b2BodyDef def;
  def.type = rb.bodyType == RigidbodyType2D::Static      ? b2_staticBody
             : rb.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                         : b2_dynamicBody;
  b2Transform xf = frameOf(o);
  def.position = xf.p;
  def.angle = xf.q.GetAngle();
  def.linearVelocity = toB2(rb.velocity);
  def.angularVelocity = glm::radians(rb.angularVelocity);
  def.linearDamping = rb.linearDrag;
  def.angularDamping = rb.angularDrag;
  def.gravityScale = rb.gravityScale;
  def.fixedRotation = rb.fixedRotation;
  def.bullet = rb.isBullet;
  def.allowSleep = rb.canSleep;
  rb.body_ = b2_->CreateBody(&def);
  rb.physics_ = this;
  rb.listIndex_ = bodies_.size();
  bodies_.push_back(&rb);
  rb.syncedVersion_ = chainVersion(o);
  rb.writtenAngle_ = def.angle;
  rb.checkedColliders_ = false;

  // Colliders below this object (down to the next body) move onto it.
  std::vector<Collider2D*> moving;
  std::function<void(SceneObject&, bool)> walk = [&](SceneObject& x, bool top) {
    if (!top)
      for (const auto& comp : x.components())
        if (auto* other = dynamic_cast<Rigidbody2D*>(comp.get()); other && other->body_) return;
    for (const auto& comp : x.components())
      if (auto* c = dynamic_cast<Collider2D*>(comp.get());
          c && c->registered_ && c->physics_ == this && c->attached_ != &rb)
        moving.push_back(c);
    for (const auto& ch : x.children()) walk(*ch, false);
  };
  walk(o, true);
  for (Collider2D* c : moving) {
    detach(*c);
    attach(*c, &rb);
  }
  refreshMass(rb);
}

void PhysicsWorld2D::removeBody(Rigidbody2D& rb, bool silent) {
  if (!rb.body_) return;
  bool was = suppressEvents_;
  if (silent) suppressEvents_ = true;
  std::vector<Collider2D*> orphans = rb.colliders_;
  for (Collider2D* c : orphans) detach(*c);
  b2_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  Rigidbody2D* last = bodies_.back();
  bodies_[rb.listIndex_] = last;
  last->listIndex_ = rb.listIndex_;
  bodies_.pop_back();
  rb.physics_ = nullptr;
  // Colliders still in play fall back to a parent body or stand still on their own.
  if (!silent)
    for (Collider2D* c : orphans)
      if (c->registered_ && c->isActiveAndEnabled()) attach(*c, nearestBody(c->object()));
  suppressEvents_ = was;
}

void PhysicsWorld2D::addCollider(Collider2D& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.physics_ = this;
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  attach(c, nearestBody(c.object()));
}

void PhysicsWorld2D::removeCollider(Collider2D& c, bool silent) {
  if (!c.registered_) return;
  bool was = suppressEvents_;
  if (silent) suppressEvents_ = true;
  Rigidbody2D* owner = c.attached_;
  detach(c);
  c.registered_ = false;
  c.physics_ = nullptr;
  if (owner && !silent) refreshMass(*owner);
  suppressEvents_ = was;
}

void PhysicsWorld2D::attach(Collider2D& c, Rigidbody2D* owner) {
  c.attached_ = owner;
  c.physics_ = this;
  if (owner) {
    c.body_ = owner->body_;
    c.listIndex_ = owner->colliders_.size();
    owner->colliders_.push_back(&c);
    // Only the part of the chain below the body moves the outline within the body.
    uint64_t rel = 0;
    for (const SceneObject* p = &c.object(); p && p != &owner->object(); p = p->parent()) rel += p->transformVersion();
    c.syncedVersion_ = rel;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Transform xf = frameOf(c.object());
    def.position = xf.p;
    def.angle = xf.q.GetAngle();
    c.ownStatic_ = c.body_ = b2_->CreateBody(&def);
    c.listIndex_ = statics_.size();
    statics_.push_back(&c);
    c.syncedVersion_ = chainVersion(c.object());
  }
  checkLayer(c);
  buildFixture(c);
  if (owner) refreshMass(*owner);
}

void PhysicsWorld2D::detach(Collider2D& c) {
  if (!c.body_) return;
  if (c.fixture_) c.body_->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  if (c.ownStatic_) {
    b2_->DestroyBody(c.ownStatic_);
    Collider2D* last = statics_.back();
    statics_[c.listIndex_] = last;
    last->listIndex_ = c.listIndex_;
    statics_.pop_back();
  } else if (Rigidbody2D* rb = c.attached_) {
    Collider2D* last = rb->colliders_.back();
    rb->colliders_[c.listIndex_] = last;
    last->listIndex_ = c.listIndex_;
    rb->colliders_.pop_back();
  }
  c.body_ = c.ownStatic_ = nullptr;
  c.attached_ = nullptr;
  c.builtPoints_.clear();
}

void PhysicsWorld2D::checkLayer(Collider2D& c) {
  int l = c.object().layer;
  if (l == c.seenLayer_) return;
  c.seenLayer_ = l;
  if (l < 0 || l >= static_cast<int>(world_.project.layers.size())) {
    if (!c.reportedLayer_)
      world_.log.error("Collider2D on '" + c.object().path() + "': layer " + std::to_string(l) +
                       " is not one of the project's layers; it collides as the default layer");
    c.reportedLayer_ = true;
    l = 0;
  }
  c.layer_ = l;
  if (c.fixture_) c.fixture_->Refilter();
}

bool PhysicsWorld2D::bodySpaceShape(Collider2D& c, BuiltShape& out) {
  ColliderShape2D local;
  if (!c.localShape(local)) return false;
  // Object space to body space: the body frame has the body's position and angle, no scale.
  b2Transform frame = c.body_->GetTransform();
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
      if (!(out.radius > b2_linearSlop)) return false;
      out.circle.m_p = toB2(out.points[0]);
      out.circle.m_radius = out.radius;
      return true;
    }
    case ColliderShape2D::Kind::Polygon: {
      if (local.points.size() < 3 || local.points.size() > b2_maxPolygonVertices) return false;
      for (const auto& p : local.points) out.points.push_back(apply(p));
      if (!(polygonArea(out.points) > b2_linearSlop * b2_linearSlop)) return false;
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
      if (out.points.size() < 2) return false;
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

void PhysicsWorld2D::buildFixture(Collider2D& c) {
  if (c.fixture_) {
    c.body_->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  BuiltShape s;
  if (!bodySpaceShape(c, s)) {
    c.builtPoints_.clear();
    if (!c.reportedShape_)
      world_.log.error(c.typeName() + " on '" + c.object().path() +
                       "': its outline has no extent (too few points, zero size or zero scale); it touches nothing");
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

void PhysicsWorld2D::updateShape(Collider2D& c) {
  if (!c.body_) return;
  BuiltShape s;
  bool ok = bodySpaceShape(c, s);
  if (ok && c.fixture_ && sameShape(s.points, c.builtPoints_) && s.radius == c.builtRadius_) return;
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
    buildFixture(c);
  }
  if (c.attached_) refreshMass(*c.attached_);
}

void PhysicsWorld2D::refreshCollider(Collider2D& c) {
  if (!c.body_) return;
  buildFixture(c);
  if (c.attached_) refreshMass(*c.attached_);
}

void PhysicsWorld2D::refreshMass(Rigidbody2D& rb) {
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  rb.body_->ResetMassData();
  if (rb.useAutoMass) return;
  b2MassData md;
  rb.body_->GetMassData(&md);
  float m = rb.mass > 0.f ? rb.mass : 1e-4f;  // Box2D needs a positive mass for dynamic bodies
  bool fromFixtures = false;
  for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
    if (f->GetDensity() > 0.f) fromFixtures = true;
  if (fromFixtures && md.mass > 0.f) {
    // Keep the colliders' centre and shape of inertia, at the mass asked for.
    float k = m / md.mass;
    b2Vec2 c = md.center;
    float iCentre = md.I - md.mass * b2Dot(c, c);
    md.I = iCentre * k + m * b2Dot(c, c);
  } else {
    md.center.SetZero();
    md.I = m * 0.1f;
  }
  md.mass = m;
  rb.body_->SetMassData(&md);
}

// ---- stepping ----------------------------------------------------------------------------

void PhysicsWorld2D::syncTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    SceneObject& o = rb->object();
    uint64_t v = chainVersion(o);
    if (v != rb->syncedVersion_) {
      b2Transform xf = frameOf(o);
      rb->body_->SetTransform(xf.p, xf.q.GetAngle());
      rb->writtenAngle_ = xf.q.GetAngle();
      rb->syncedVersion_ = v;
      // The object's scale may have changed with it.
      for (std::size_t i = 0; i < rb->colliders_.size(); ++i) updateShape(*rb->colliders_[i]);
    } else {
      for (std::size_t i = 0; i < rb->colliders_.size(); ++i) {
        Collider2D& c = *rb->colliders_[i];
        if (&c.object() == &o) continue;
        uint64_t rel = 0;
        for (const SceneObject* p = &c.object(); p && p != &o; p = p->parent()) rel += p->transformVersion();
        if (rel != c.syncedVersion_) {
          c.syncedVersion_ = rel;
          updateShape(c);
        }
      }
    }
    for (Collider2D* c : rb->colliders_) checkLayer(*c);
    if (!rb->checkedColliders_) {
      rb->checkedColliders_ = true;
      if (rb->colliders_.empty())
        world_.log.error("Rigidbody2D on '" + o.path() + "' has no collider; it moves but touches nothing");
    }
  }
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    Collider2D& c = *statics_[i];
    uint64_t v = chainVersion(c.object());
    if (v != c.syncedVersion_) {
      c.syncedVersion_ = v;
      b2Transform xf = frameOf(c.object());
      c.body_->SetTransform(xf.p, xf.q.GetAngle());
      updateShape(c);
    }
    checkLayer(c);
  }
}

void PhysicsWorld2D::physicsStep(float dt) {
  syncTransforms();
  stepping_ = true;
  b2_->Step(dt, velocityIterations, positionIterations);
  stepping_ = false;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    SceneObject& o = rb->object();
    const b2Vec2& p = b->GetPosition();
    glm::vec3 cur = o.position();
    if (cur.x != p.x || cur.y != p.y) o.setPosition(glm::vec3(p.x, p.y, cur.z));
    float a = b->GetAngle();
    if (a != rb->writtenAngle_) {
      glm::quat q = glm::angleAxis(a, glm::vec3(0.f, 0.f, 1.f));
      o.setRotation(q);
      rb->writtenAngle_ = a;
    }
    rb->syncedVersion_ = chainVersion(o);
  }
  dispatch();
}

void PhysicsWorld2D::sceneUnloading() {
  suppressEvents_ = true;
  events_.clear();
}

void PhysicsWorld2D::sceneLoaded() {
  suppressEvents_ = false;
  events_.clear();
}

// ---- events ------------------------------------------------------------------------------

void PhysicsWorld2D::dispatch() {
  dispatching_.clear();
  dispatching_.swap(events_);
  for (Event& e : dispatching_) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    // A collider destroyed since the event has nothing left to report or to be told.
    if (!a || !b) continue;
    // Within a pair the earlier registered collider hears first, so the order is stable.
    if (b->serial() < a->serial()) {
      std::swap(e.a, e.b);
      e.normal = -e.normal;
      e.relativeVelocity = -e.relativeVelocity;
      std::swap(a, b);
    }
    // The normal and relative velocity are as seen from the receiver (pointing away from it).
    deliver(*a, *b, e);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) continue;
    Event flipped = e;
    flipped.normal = -e.normal;
    flipped.relativeVelocity = -e.relativeVelocity;
    deliver(*b, *a, flipped);
  }
  dispatching_.clear();
}

void PhysicsWorld2D::deliver(Collider2D& receiver, Collider2D& other, const Event& e) {
  Contact2D contact;
  contact.otherCollider = &other;
  contact.otherObject = &other.object();
  contact.otherTag = other.object().tag;
  contact.point = e.point;
  contact.normal = e.normal;
  contact.relativeVelocity = e.relativeVelocity;
  Ref<SceneObject> targets[2] = {Ref<SceneObject>(&receiver.object()), Ref<SceneObject>()};
  if (Rigidbody2D* rb = receiver.attachedRigidbody(); rb && &rb->object() != &receiver.object())
    targets[1].reset(&rb->object());
  for (const Ref<SceneObject>& t : targets) {
    SceneObject* o = t.get();
    // An object destroyed or switched off by an earlier event of this step hears no more.
    if (!o || o->isDestroyPending() || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components().size());
    for (const auto& comp : o->components()) comps.emplace_back(comp.get());
    for (const Ref<Component>& r : comps) {
      Component* comp = r.get();
      if (!comp || !comp->isActiveAndEnabled() || o->isDestroyPending()) continue;
      if (!contact.otherObject || contact.otherObject->isDestroyed()) return;
      switch (e.kind) {
        case Event::TriggerEnter:
          world_.guarded(comp, "onTriggerEnter", [&] { comp->onTriggerEnter(contact); });
          break;
        case Event::TriggerExit:
          world_.guarded(comp, "onTriggerExit", [&] { comp->onTriggerExit(contact); });
          break;
        case Event::Collision:
          world_.guarded(comp, "onCollisionEnter", [&] { comp->onCollisionEnter(contact); });
          break;
      }
    }
  }
}

// ---- queries -----------------------------------------------------------------------------

bool PhysicsWorld2D::passes(const Collider2D& c, uint32_t mask) const {
  if (!(mask & (1u << c.physicsLayer()))) return false;
  if (!queriesHitTriggers && c.fixture_ && c.fixture_->IsSensor()) return false;
  return true;
}

namespace {
bool bySerial(const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); }
}  // namespace

void PhysicsWorld2D::queryAABB(const glm::vec2& lo, const glm::vec2& hi, uint32_t mask, std::vector<Collider2D*>& out) {
  struct Cb final : b2QueryCallback {
    const PhysicsWorld2D* self;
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

void PhysicsWorld2D::overlapPointAll(const glm::vec2& point, uint32_t mask, std::vector<Collider2D*>& out) {
  out.clear();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
  queryAABB(point, point, mask, out);
  b2Vec2 p = toB2(point);
  out.erase(std::remove_if(out.begin(), out.end(), [&](Collider2D* c) { return !c->fixture_->TestPoint(p); }),
            out.end());
  std::sort(out.begin(), out.end(), bySerial);
}

std::vector<Collider2D*> PhysicsWorld2D::overlapPointAll(const glm::vec2& point, uint32_t mask) {
  std::vector<Collider2D*> out;
  overlapPointAll(point, mask, out);
  return out;
}

Collider2D* PhysicsWorld2D::overlapPoint(const glm::vec2& point, uint32_t mask) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  struct Cb final : b2QueryCallback {
    const PhysicsWorld2D* self;
    uint32_t mask;
    b2Vec2 p;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = colliderOf(f);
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

std::vector<Collider2D*> PhysicsWorld2D::overlapCircleAll(const glm::vec2& center, float radius, uint32_t mask) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(radius >= 0.f) || !std::isfinite(radius)) return out;
  queryAABB(center - glm::vec2(radius), center + glm::vec2(radius), mask, out);
  b2CircleShape circle;
  circle.m_p.SetZero();
  circle.m_radius = std::max(radius, 1e-6f);
  b2Transform xf;
  xf.Set(toB2(center), 0.f);
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](Collider2D* c) {
                             b2Fixture* f = c->fixture_;
                             const b2Transform& bx = f->GetBody()->GetTransform();
                             for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                               if (b2TestOverlap(&circle, 0, f->GetShape(), i, xf, bx)) return false;
                             return true;
                           }),
            out.end());
  std::sort(out.begin(), out.end(), bySerial);
  return out;
}

Collider2D* PhysicsWorld2D::overlapCircle(const glm::vec2& center, float radius, uint32_t mask) {
  std::vector<Collider2D*> all = overlapCircleAll(center, radius, mask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::linecastAll(const glm::vec2& from, const glm::vec2& to, uint32_t mask) {
  std::vector<RaycastHit2D> hits;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return hits;
  if (glm::length(to - from) < 1e-6f) {
    // A segment of no length: Box2D cannot cast it; what holds the point is what it touches.
    for (Collider2D* c : overlapPointAll(from, mask)) hits.push_back({c, from, glm::vec2(0.f), 0.f});
    return hits;
  }
  struct Cb final : b2RayCastCallback {
    const PhysicsWorld2D* self;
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
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  // A start point inside a solid shape is a hit too (Box2D ray casts ignore shapes they start in).
  std::vector<Collider2D*> inside = overlapPointAll(from, mask);
  for (auto it = inside.rbegin(); it != inside.rend(); ++it)
    if (std::none_of(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == *it; }))
      hits.insert(hits.begin(), RaycastHit2D{*it, from, glm::vec2(0.f), 0.f});
  return hits;
}

RaycastHit2D PhysicsWorld2D::linecast(const glm::vec2& from, const glm::vec2& to, uint32_t mask) {
  std::vector<RaycastHit2D> all = linecastAll(from, to, mask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<PhysicsWorld2D::Outline> PhysicsWorld2D::outlines() const {
  std::vector<Outline> out;
  for (b2Body* body = b2_->GetBodyList(); body; body = body->GetNext()) {
    const b2Transform& xf = body->GetTransform();
    auto world = [&](const b2Vec2& local) {
      const b2Vec2 p = b2Mul(xf, local);
      return glm::vec2{p.x, p.y};
    };
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Outline o;
      o.collider = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
      o.isTrigger = f->IsSensor();
      const b2Shape* shape = f->GetShape();
      switch (shape->GetType()) {
        case b2Shape::e_circle: {
          const auto* c = static_cast<const b2CircleShape*>(shape);
          o.shape.kind = ColliderShape2D::Kind::Circle;
          o.shape.center = world(c->m_p);
          o.shape.radius = c->m_radius;
          break;
        }
        case b2Shape::e_polygon: {
          const auto* poly = static_cast<const b2PolygonShape*>(shape);
          o.shape.kind = ColliderShape2D::Kind::Polygon;
          for (int i = 0; i < poly->m_count; ++i) o.shape.points.push_back(world(poly->m_vertices[i]));
          break;
        }
        case b2Shape::e_edge: {
          const auto* e = static_cast<const b2EdgeShape*>(shape);
          o.shape.kind = ColliderShape2D::Kind::Edge;
          o.shape.points = {world(e->m_vertex1), world(e->m_vertex2)};
          break;
        }
        case b2Shape::e_chain: {
          const auto* chain = static_cast<const b2ChainShape*>(shape);
          o.shape.kind = ColliderShape2D::Kind::Chain;
          for (int i = 0; i < chain->m_count; ++i) o.shape.points.push_back(world(chain->m_vertices[i]));
          break;
        }
        default:
          continue;
      }
      out.push_back(std::move(o));
    }
  }
  return out;
}

}  // namespace engine
