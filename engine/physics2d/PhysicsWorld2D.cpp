/*
 * Runs the Box2D simulation for the bodies and colliders registered with it and turns its contacts
 * into component callbacks. attach() and detach() place each collider on the nearest body at or
 * above its object, or on a static body of its own. physicsStep() takes over moved objects, lends
 * platform velocity to riders, steps Box2D, writes poses back and then delivers the queued events.
 * Contacts and kinematic trigger changes share the queue events_, and suppressEvents_ keeps new
 * ones out of it. Each listIndex_ must match its owner's place in bodies_, statics_ or a body's
 * colliders_.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/Box2DConversions.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/FixtureBuilder.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {

// %g gives up to six significant digits and an exponent for large values, so 1e9 reads "1e+09" and
// 32 characters are ample.
std::string shortNumber(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

using Clock = std::chrono::steady_clock;

// Adds the time of a callback that Box2D makes from inside a timed step to `into`.
class CallbackTimer {
 public:
  // A null into_ stands for "not timing", so the clock is not read at all then. The choice is made
  // once here, and the destructor follows it.
  CallbackTimer(bool timing, PhysicsWorld2D::StepTiming& into) : into_(timing ? &into : nullptr) {
    if (into_) start_ = Clock::now();
  }
  ~CallbackTimer() {
    if (!into_) return;
    into_->callbackSeconds += std::chrono::duration<double>(Clock::now() - start_).count();
    ++into_->callbacks;
  }
  CallbackTimer(const CallbackTimer&) = delete;
  CallbackTimer& operator=(const CallbackTimer&) = delete;

 private:
  PhysicsWorld2D::StepTiming* into_;
  Clock::time_point start_;
};

// Drops z and scale: a Box2D transform holds only a place in the plane and a turn. Scale has to
// reach the fixture through its outline instead.
b2Transform frameOf(const SceneObject& o) {
  glm::vec3 p = o.position();
  b2Transform xf;
  xf.Set(b2Vec2(p.x, p.y), angleZ(o.rotation()));
  return xf;
}

}  // namespace

// Turns the x axis and measures its direction in the plane, so the result lies between -pi and pi.
// A quarter turn about z takes (1,0,0) to (0,1,0), and atan2(1, 0) gives pi/2.
float angleZ(const glm::quat& q) {
  glm::vec3 x = q * glm::vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x);
}

// Records contacts during the step; nothing reaches components until the step is over.
class PhysicsWorld2D::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld2D& p) : p_(p) {}
  void BeginContact(b2Contact* contact) override { report(contact, true); }
  void EndContact(b2Contact* contact) override { report(contact, false); }

 private:
  // Only queues, because Box2D locks its world during these callbacks and a component that created
  // or destroyed a body here would break that. Destroying a fixture with a touching contact also
  // ends up here, outside a step; timingStep_ is false then, so that time is not counted.
  void report(b2Contact* contact, bool begin) {
    CallbackTimer timer(p_.timingStep_, p_.timing);
    if (p_.suppressEvents_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    bool trigger = fa->IsSensor() || fb->IsSensor();
    // Components hear of solid contacts only when they begin.
    if (!trigger && !begin) return;
    Event e;
    e.kind = trigger ? (begin ? Event::TriggerEnter : Event::TriggerExit) : Event::Collision;
    // Events hold references rather than plain pointers, so dispatch() can tell when a collider
    // has been destroyed while its event waited.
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
      // The velocity of B as seen from A: with A at rest and B falling at 5 it is (0, -5).
      // dispatch() negates it together with the normal when it swaps the pair.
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
    CallbackTimer timer(p_.timingStep_, p_.timing);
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
  // The query base class holds a plain pointer to the simulation, so this must follow the creation
  // of b2_.
  setSimulation(b2_.get());
  b2_->SetContactListener(listener_.get());
  b2_->SetContactFilter(filter_.get());
  registration_ = world_.provide<PhysicsWorld2D>(*this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  registration_.reset();
  // Components outlive this world in some orders of teardown: cut their links first.
  for (Rigidbody2D* rb : bodies_) {
    // With body_ null and registered_ false, a later removeBody() or removeCollider() returns at
    // its first test instead of reaching into a simulation that is gone.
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

void PhysicsWorld2D::setGravity(const glm::vec2& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || std::fabs(g.x) > kLargestValue || std::fabs(g.y) > kLargestValue) {
    world_.log.error("physics: gravity (" + shortNumber(g.x) + ", " + shortNumber(g.y) +
                     ") refused: not finite or past 1e9");
    return;
  }
  b2_->SetGravity(toB2(g));
}

// Reports the first value that is out of range and returns false, leaving the caller to keep what
// it had. One bad value refuses the whole group: a finite x does not get through beside a NaN y.
bool PhysicsWorld2D::accepts(const Component& at, const char* what, std::initializer_list<float> values) {
  for (float v : values) {
    if (std::isfinite(v) && std::fabs(v) <= kLargestValue) continue;
    at.world().log.add(Log::Severity::Error,
                       at.typeName() + " on '" + at.object().path() + "': " + what + " " + shortNumber(v) +
                           " refused: not finite or past 1e9",
                       at.object().path(), at.typeName());
    return false;
  }
  return true;
}
glm::vec2 PhysicsWorld2D::gravity() const { return toGlm(b2_->GetGravity()); }

void PhysicsWorld2D::reportOnce(const std::string& key, const std::string& message) {
  // insert() reports true only for a new key, so the key decides what counts as a repeat, not the
  // text. The "mask:" and "mass:" prefixes keep a layer name and an object path from clashing.
  if (reported_.insert(key).second) world_.log.error(message);
}

// Layers 0 and 3 give 1 | 8 = 9. Unknown names add no bit, so a list made only of them gives 0,
// which matches no collider.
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
  // The search begins at the object itself. Bodies without a simulation body, or in another world,
  // are passed over and the search goes on upwards.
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
  // Placed where the simulation cannot hold it, the body starts at the origin.
  if (accepts(rb, "position", {xf.p.x, xf.p.y, xf.q.GetAngle()})) {
    def.position = xf.p;
    def.angle = xf.q.GetAngle();
  }
  // The component holds its turning speed in degrees, Box2D in radians. If any of the three values
  // is refused, the body starts with no velocity.
  if (accepts(rb, "velocity", {rb.velocity.x, rb.velocity.y, rb.angularVelocity})) {
    def.linearVelocity = toB2(rb.velocity);
    def.angularVelocity = glm::radians(rb.angularVelocity);
  }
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
  // Records the present placement as seen, so the first syncTransforms() does not take it for a
  // move.
  rb.synced_.update(o);
  rb.writtenAngle_ = def.angle;
  rb.checkedColliders_ = false;

  // Colliders below this object (down to the next body) move onto it.
  std::vector<Collider2D*> moving;
  // `top` spares the starting object from the body test; rb.body_ is already set, so the walk
  // would otherwise end at once. Colliders not yet registered are left out, as addCollider() will
  // find this body for them.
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
  // attach() has done this for each moved collider; the call here covers a body that got none,
  // which still needs its mass.
  refreshMass(rb);
}

void PhysicsWorld2D::removeBody(Rigidbody2D& rb, bool silent) {
  if (!rb.body_) return;
  bool was = suppressEvents_;
  if (silent) suppressEvents_ = true;
  // A copy, because detach() takes entries out of rb.colliders_ while the loop runs.
  std::vector<Collider2D*> orphans = rb.colliders_;
  for (Collider2D* c : orphans) detach(*c);
  b2_->DestroyBody(rb.body_);
  // Has to be null before the orphans look for a new owner below, or nearestBody() would hand them
  // the body just destroyed.
  rb.body_ = nullptr;
  // The last entry fills the gap: removing A from [A, B, C] gives [C, B], and C's index becomes 0.
  // If rb is itself the last, it is written onto its own place and then popped.
  Rigidbody2D* last = bodies_.back();
  bodies_[rb.listIndex_] = last;
  last->listIndex_ = rb.listIndex_;
  bodies_.pop_back();
  rb.physics_ = nullptr;
  // Colliders still in play fall back to a parent body or stand still on their own.
  if (!silent)
    for (Collider2D* c : orphans)
      if (c->registered_ && c->isActiveAndEnabled()) attach(*c, nearestBody(c->object()));
  // The earlier value comes back rather than false, so a removal during scene unloading does not
  // switch events on again.
  suppressEvents_ = was;
}

void PhysicsWorld2D::addCollider(Collider2D& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.physics_ = this;
  // Serial 0 means not numbered yet. A collider that is removed and added again keeps its number,
  // and with it its place in the order of events and query results.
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
  // Box2D recomputes the body's mass when a fixture with density goes, which would lose a mass set
  // on the component, so it is applied again.
  if (owner && !silent) refreshMass(*owner);
  suppressEvents_ = was;
}

// The collider must be detached at this point, as its list entry and body are set without looking
// at old ones. An owner must already have its simulation body.
void PhysicsWorld2D::attach(Collider2D& c, Rigidbody2D* owner) {
  c.attached_ = owner;
  c.physics_ = this;
  if (owner) {
    c.body_ = owner->body_;
    c.listIndex_ = owner->colliders_.size();
    owner->colliders_.push_back(&c);
    // Only the part of the chain below the body moves the outline within the body.
    c.synced_.update(c.object(), &owner->object());
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Transform xf = frameOf(c.object());
    if (accepts(c, "position", {xf.p.x, xf.p.y, xf.q.GetAngle()})) {
      def.position = xf.p;
      def.angle = xf.q.GetAngle();
    }
    // ownStatic_ marks a body that belongs to this collider alone, which tells detach() to destroy
    // it; an owner's body is left standing.
    c.ownStatic_ = c.body_ = b2_->CreateBody(&def);
    c.listIndex_ = statics_.size();
    statics_.push_back(&c);
    c.synced_.update(c.object());
  }
  // Comes before build(), while there is no fixture to refilter.
  checkLayer(c);
  FixtureBuilder::build(c);
  if (owner) refreshMass(*owner);
}

void PhysicsWorld2D::detach(Collider2D& c) {
  if (!c.body_) return;
  // Exits of kinematic pairs are queued first, while the collider is still whole. DestroyFixture
  // then ends Box2D's own contacts, and the listener queues their trigger exits. Both are dropped
  // while events are suppressed.
  kinematicTriggers_.remove(c, kinematicChanges_);
  recordKinematicChanges();
  if (c.fixture_) c.body_->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  if (c.ownStatic_) {
    b2_->DestroyBody(c.ownStatic_);
    // The same fill-the-gap removal as in removeBody(); it changes the order of the list, so it
    // must not run inside a loop over statics_ or the body's colliders_.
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
  // Compares with the raw layer last seen, not the one in use. With a bad layer 40 the collider
  // uses 0, and comparing with that would repeat the work at every step.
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
  // Box2D decides about a pair when its contact is made; Refilter() makes it ask the filter again,
  // so a layer change also reaches pairs already in contact.
  if (c.fixture_) c.fixture_->Refilter();
}

void PhysicsWorld2D::reshape(Collider2D& c) {
  // update() returns false when the fixture stayed as it was, and the mass is then left alone.
  if (FixtureBuilder::update(c) && c.attached_) refreshMass(*c.attached_);
}

void PhysicsWorld2D::refreshCollider(Collider2D& c) {
  if (!c.body_) return;
  FixtureBuilder::build(c);
  if (c.attached_) refreshMass(*c.attached_);
}

void PhysicsWorld2D::refreshMass(Rigidbody2D& rb) {
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  // Set by code or animation past the range, the mass is refused and the body keeps its own.
  if (!rb.useAutoMass && !(rb.mass >= kSmallestMass && rb.mass <= kLargestMass)) {
    reportOnce("mass:" + rb.object().path(), "Rigidbody2D on '" + rb.object().path() + "': mass " +
                                                 shortNumber(rb.mass) + " refused (from 1e-06 to 1e+09 kg)");
    return;
  }
  // Goes back to the mass the fixtures give. Otherwise the scaling below would start from what the
  // last SetMassData() left.
  rb.body_->ResetMassData();
  if (rb.useAutoMass) return;
  b2MassData md;
  rb.body_->GetMassData(&md);
  const float m = rb.mass;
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
    // Without density there is no shape of inertia to scale, so the centre goes to the body's
    // origin and the inertia is a tenth of the mass: 10 kg gives 1.
    md.center.SetZero();
    md.I = m * 0.1f;
  }
  md.mass = m;
  rb.body_->SetMassData(&md);
}

// ---- stepping ----------------------------------------------------------------------------

void PhysicsWorld2D::syncTransforms(float dt) {
  // Colliders re-parented onto another body, or off theirs; moved over once the walk is done.
  std::vector<Collider2D*> moving;
  for (Rigidbody2D* rb : bodies_) {
    SceneObject& o = rb->object();
    bool bodyMoved = rb->synced_.update(o);
    const bool kinematic = rb->body_->GetType() == b2_kinematicBody;
    // A following body is handled even when its object did not move, since it may still be on its
    // way or have just arrived. With dt at 0 there is no step to travel in, and a moved body is
    // placed directly.
    if (kinematic && dt > 0.f && (bodyMoved || rb->following_)) {
      follow(*rb, dt, bodyMoved);
    } else if (bodyMoved) {
      // Moved out of range, the body stays where it was and puts the object back after the step.
      b2Transform xf = frameOf(o);
      if (!accepts(*rb, "position", {xf.p.x, xf.p.y, xf.q.GetAngle()})) continue;  // colliders stay as built
      rb->body_->SetTransform(xf.p, xf.q.GetAngle());
      rb->writtenAngle_ = xf.q.GetAngle();
    }
    for (Collider2D* c : rb->colliders_) {
      bool placed = c->synced_.update(c->object(), &o);
      // A changed placement may mean a new parent. Such colliders wait in `moving`, because
      // detach() here would reorder the list being walked.
      if (placed && nearestBody(c->object()) != rb)
        moving.push_back(c);
      else if (bodyMoved || placed)
        reshape(*c);  // the object's scale may have changed with it
      checkLayer(*c);
    }
    // Tested at the first sync rather than in addBody(), so colliders registered after the body
    // but before this step still count.
    if (!rb->checkedColliders_) {
      rb->checkedColliders_ = true;
      if (rb->colliders_.empty())
        world_.log.error("Rigidbody2D on '" + o.path() + "' has no collider; it moves but touches nothing");
    }
  }
  for (Collider2D* c : statics_) {
    if (c->synced_.update(c->object())) {
      // Now below a body, so its own static body has no more use; detach() destroys it when the
      // waiting colliders are moved over.
      if (nearestBody(c->object())) {
        moving.push_back(c);
        continue;
      }
      b2Transform xf = frameOf(c->object());
      if (accepts(*c, "position", {xf.p.x, xf.p.y, xf.q.GetAngle()})) c->body_->SetTransform(xf.p, xf.q.GetAngle());
      reshape(*c);
    }
    checkLayer(*c);
  }
  for (Collider2D* c : moving) {
    Rigidbody2D* old = c->attached_;
    detach(*c);
    // attach() refreshes the new owner's mass, but the old one has lost a fixture and needs it
    // here.
    if (old) refreshMass(*old);
    attach(*c, nearestBody(c->object()));
  }
}

// Moves a kinematic body to its object's place by velocity instead of by SetTransform, so contacts
// see it moving and riders can be carried. Long jumps and arrivals are placed directly, which ends
// the following.
void PhysicsWorld2D::follow(Rigidbody2D& rb, float dt, bool moved) {
  b2Body* b = rb.body_;
  const b2Transform target = frameOf(rb.object());
  if (!accepts(rb, "position", {target.p.x, target.p.y, target.q.GetAngle()})) return;
  // The object was placed for the end of this frame; the step starts at fixedTime - dt.
  const Time& time = world_.time;
  // With fixedTime 1.00, dt 0.02 and time 1.03 the step starts at 0.98 and 0.05 s remain. An
  // offset of 0.5 then gives a speed of 10, and this step covers 0.2 of it. The lower bound dt
  // keeps the divisions below from overshooting the target within one step.
  const float remaining = std::max(dt, static_cast<float>(time.time - (time.fixedTime - dt)));
  const b2Vec2 offset = target.p - b->GetPosition();
  // remainder() picks the short way round: from 170 to -170 degrees the plain difference is -340,
  // the result +20.
  const float turn = std::remainder(target.q.GetAngle() - b->GetAngle(), 2.f * b2_pi);
  const float share = dt / remaining;
  // The limits apply to this step's share, not the whole way, so a long distance spread over
  // several steps is still followed.
  const bool jump = offset.Length() * share > kFollowJump || std::fabs(turn) * share > kFollowTurn;
  // Asks for a frame without a move, so a slowly moving object is not taken as arrived between two
  // small moves.
  const bool arrived = !moved && offset.Length() < 1e-4f && std::fabs(turn) < 1e-5f;
  if (jump || arrived) {
    // Placed at once, as any other body; a following body gets its own velocity back.
    b->SetTransform(target.p, target.q.GetAngle());
    rb.writtenAngle_ = target.q.GetAngle();
    if (rb.following_) {
      rb.following_ = false;
      b->SetLinearVelocity(toB2(rb.ownVelocity_));
      b->SetAngularVelocity(glm::radians(rb.ownAngularVelocity_));
    }
    return;
  }
  // Saved once, when following starts. On later steps the body's velocity is the one set below,
  // and saving that would lose its own.
  if (!rb.following_) {
    rb.following_ = true;
    rb.ownVelocity_ = toGlm(b->GetLinearVelocity());
    rb.ownAngularVelocity_ = glm::degrees(b->GetAngularVelocity());
  }
  b->SetLinearVelocity((1.f / remaining) * offset);
  b->SetAngularVelocity(turn / remaining);
}

// Adds the platform's velocity to dynamic bodies standing on it, for the length of one step.
// carried_ records what each was given so that physicsStep() can take the same amount off again.
void PhysicsWorld2D::carryRiders() {
  carried_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* platform = rb->body_;
    if (platform->GetType() != b2_kinematicBody || !platform->IsAwake()) continue;
    for (b2ContactEdge* edge = platform->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      b2Body* rider = edge->other;
      if (rider->GetType() != b2_dynamicBody || !contact->IsTouching() || !contact->IsEnabled()) continue;
      if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      // The normal points from fixture A to fixture B; the rider stands on top when the normal
      // from the platform to it points up.
      const float up = contact->GetFixtureA()->GetBody() == platform ? wm.normal.y : -wm.normal.y;
      if (up < kStandingNormal) continue;
      // Two contacts with one platform, or two platforms side by side, would otherwise add
      // velocity twice. The first one found counts.
      bool already = false;
      for (const Carried& c : carried_) already = already || c.rider == rider;
      if (already) continue;
      // Includes the platform's turning: at 1 rad/s about its centre, with the rider at (0, 2)
      // from there, this adds (-2, 0).
      const b2Vec2 v = platform->GetLinearVelocityFromWorldPoint(rider->GetPosition());
      if (v.x == 0.f && v.y == 0.f) continue;
      rider->SetLinearVelocity(rider->GetLinearVelocity() + v);
      carried_.push_back({rider, toGlm(v)});
    }
  }
}

void PhysicsWorld2D::physicsStep(float dt) {
  syncTransforms(dt);
  // Has to follow syncTransforms(), where follow() sets the platform velocities for this step, and
  // come before Step(), which uses them.
  carryRiders();
  if (timing.enabled) {
    timingStep_ = true;
    const Clock::time_point start = Clock::now();
    b2_->Step(dt, velocityIterations, positionIterations);
    // Includes the callbacks made during the step, so callbackSeconds is a part of this sum and
    // not an addition to it.
    timing.stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    timingStep_ = false;
    ++timing.steps;
  } else {
    b2_->Step(dt, velocityIterations, positionIterations);
  }
  // What the riders had of the platform's velocity goes again: their own stays theirs.
  for (const Carried& c : carried_) c.rider->SetLinearVelocity(c.rider->GetLinearVelocity() - toB2(c.velocity));
  carried_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    // A following body leaves its object where code put it.
    if (rb->following_) continue;
    SceneObject& o = rb->object();
    const b2Vec2& p = b->GetPosition();
    glm::vec3 cur = o.position();
    // Written only when it differs, and with the object's own z, which the simulation knows
    // nothing of.
    if (cur.x != p.x || cur.y != p.y) o.setPosition(glm::vec3(p.x, p.y, cur.z));
    float a = b->GetAngle();
    // Compared with the angle last exchanged, not with the object's rotation: a body that did not
    // turn leaves the object's rotation alone, tilts about x or y included. Box2D angles also grow
    // past pi, where a comparison with angleZ() would see a turn that did not happen.
    if (a != rb->writtenAngle_) {
      glm::quat q = glm::angleAxis(a, glm::vec3(0.f, 0.f, 1.f));
      o.setRotation(q);
      rb->writtenAngle_ = a;
    }
    // Marks the pose just written as seen; without this the next syncTransforms() would take it
    // for a move by code and set the body's transform again.
    rb->synced_.update(o);
  }
  // Runs on the positions after the step, and before dispatch() so that its entries and exits go
  // out with this step's contacts.
  kinematicTriggers_.update(*b2_, world_.project, kinematicChanges_);
  recordKinematicChanges();
  dispatch();
}

void PhysicsWorld2D::sceneUnloading() {
  // Stays set until sceneLoaded(), so colliders removed in between queue no exits.
  suppressEvents_ = true;
  events_.clear();
  kinematicTriggers_.clear();
}

void PhysicsWorld2D::sceneLoaded() {
  suppressEvents_ = false;
  events_.clear();
  kinematicTriggers_.clear();
}

// ---- events ------------------------------------------------------------------------------

void PhysicsWorld2D::recordKinematicChanges() {
  // The list is emptied below even while events are suppressed; otherwise the old changes would
  // come out with the next ones recorded.
  if (!suppressEvents_)
    for (const KinematicTriggers::Change& change : kinematicChanges_) {
      Event e;
      e.kind = change.entered ? Event::TriggerEnter : Event::TriggerExit;
      e.a.reset(change.a);
      e.b.reset(change.b);
      events_.push_back(std::move(e));
    }
  kinematicChanges_.clear();
}

void PhysicsWorld2D::dispatch() {
  dispatching_.clear();
  // Handlers may destroy or add colliders and so queue new events. Those go into the emptied
  // events_ and wait for the next dispatch, and the list walked here stays as it is.
  dispatching_.swap(events_);
  for (Event& e : dispatching_) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    // A collider destroyed since the event has nothing left to report or to be told.
    if (!a || !b) continue;
    // Within a pair the earlier registered collider hears first, so the order is stable.
    if (b->serial() < a->serial()) {
      // The stored normal runs from e.a to e.b, so swapping the two reverses it. A normal of (0,
      // 1) from A to B is (0, -1) from B to A.
      std::swap(e.a, e.b);
      e.normal = -e.normal;
      e.relativeVelocity = -e.relativeVelocity;
      std::swap(a, b);
    }
    // The normal and relative velocity are as seen from the receiver (pointing away from it).
    deliver(*a, *b, e);
    // Read again, since the handlers just called may have destroyed either collider.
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

namespace {
// Destroyed earlier in this step, itself or with a parent: gone for contacts, though it is
// freed only at the end of the frame.
bool goingAway(const SceneObject& object) {
  // Checks each parent too, because a pending destroy on a parent is not looked for on the child
  // alone.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o->isDestroyPending() || o->isDestroyed()) return true;
  return false;
}
}  // namespace

// Tells the components on the receiver's object and then, if its body sits on another object,
// those on the body's object. A collider on a child thus also reaches scripts beside the
// Rigidbody2D, and one on the body's own object is told once.
void PhysicsWorld2D::deliver(Collider2D& receiver, Collider2D& other, const Event& e) {
  Ref<Collider2D> otherAlive(&other);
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
    if (!o || goingAway(*o) || !o->activeInHierarchy()) continue;
    // A list of references taken beforehand, because a handler may add or remove components while
    // the loop runs; destroyed ones come out null and are passed over.
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components().size());
    for (const auto& comp : o->components()) comps.emplace_back(comp.get());
    for (const Ref<Component>& r : comps) {
      Component* comp = r.get();
      // Asked again for each component, as the handler before it may have switched this one off or
      // destroyed the object.
      if (!comp || !comp->isActiveAndEnabled() || goingAway(*o)) continue;
      // Once the other side is gone the contact has nothing to refer to, so delivery ends for both
      // targets, not just for this component.
      if (!otherAlive || goingAway(*contact.otherObject)) return;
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

// Reads the shapes back from the simulation rather than from the components, so the result shows
// what Box2D collides with. The collider pointers are plain and hold only as long as the colliders
// do.
std::vector<PhysicsWorld2D::Outline> PhysicsWorld2D::outlines() const {
  std::vector<Outline> out;
  for (b2Body* body = b2_->GetBodyList(); body; body = body->GetNext()) {
    const b2Transform& xf = body->GetTransform();
    // Fixture points are in the body's frame; the body's transform turns and moves them into the
    // world. Radii need no change, since it has no scale.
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
          // A chain made as a loop repeats its first vertex at the end in Box2D, so its points
          // already close the outline.
          for (int i = 0; i < chain->m_count; ++i) o.shape.points.push_back(world(chain->m_vertices[i]));
          break;
        }
        default:
          // Goes on with the next fixture, not just out of the switch, so a shape of another kind
          // adds no empty outline.
          continue;
      }
      out.push_back(std::move(o));
    }
  }
  return out;
}

}  // namespace engine
