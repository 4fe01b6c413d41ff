/*
 * Mirrors colliders into a Bullet collision world and turns the contacts it finds into calls on
 * components. enable, disable and remove keep the collider list and the collision objects in step
 * with the scene; physicsStep places the active ones, runs the detection, compares the touching
 * pairs with those of the step before and delivers the new ones. Pairs are remembered by serial
 * number in sorted vectors, so a pair that stays in contact raises no second event. Handlers run
 * last in a step, once the pair lists are settled.
 */
#include "engine/physics3d/PhysicsWorld3D.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/KinematicBody3D.h"

namespace engine {

namespace {

Collider3D* colliderOf(const btCollisionObject* o) {
  return o ? static_cast<Collider3D*>(o->getUserPointer()) : nullptr;
}

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool placeable(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
         std::fabs(v.x) <= PhysicsWorld3D::kLargestValue && std::fabs(v.y) <= PhysicsWorld3D::kLargestValue &&
         std::fabs(v.z) <= PhysicsWorld3D::kLargestValue;
}

// Far from anything a scene holds: a collider switched on is first moved here and then to its
// place, so the broadphase looks for its pairs afresh even when it comes back where it was.
const btVector3 kParked(4e7f, 4e7f, 4e7f);

}  // namespace

// Decides which pairs the broadphase keeps: colliders in contacts, not both still, not triggers,
// not of one body, on layers that collide.
class PhysicsWorld3D::Filter final : public btOverlapFilterCallback {
 public:
  explicit Filter(const World& world) : world_(world) {}
  // Bullet asks this when a pair is about to enter its cache, not again for pairs already there. A
  // change of inContacts_, body_ or layer_ therefore counts only for pairs formed afterwards,
  // which is why enable and disable make the broadphase start over for a collider.
  bool needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const override {
    const Collider3D* a = colliderOf(static_cast<const btCollisionObject*>(pa->m_clientObject));
    const Collider3D* b = colliderOf(static_cast<const btCollisionObject*>(pb->m_clientObject));
    if (!a || !b || !a->inContacts_ || !b->inContacts_) return false;
    if (a->isTrigger || b->isTrigger) return false;
    if (!a->body_ && !b->body_) return false;
    if (a->body_ && a->body_ == b->body_) return false;
    return world_.project.layersCollide(a->layer_, b->layer_);
  }

 private:
  const World& world_;
};

PhysicsWorld3D::PhysicsWorld3D(World& world)
    : world_(world),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<Filter>(world)),
      collisionWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())) {
  // Set before any object is added, so no pair gets into the cache unfiltered.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Every collision object gets its bounds set every step, so the broadphase keeps all of them
  // in its moving set: moving one between its sets would allocate tree nodes while firing.
  collisionWorld_->setForceUpdateAllAabbs(true);
  touching_.reserve(256);
  touchingNow_.reserve(256);
  events_.reserve(64);
  dispatching_.reserve(64);
  registration_ = world_.provide<PhysicsWorld3D>(*this);
}

PhysicsWorld3D::~PhysicsWorld3D() {
  registration_.reset();
  // Components may outlive this world in some orders of tear-down: cut their links first.
  for (Collider3D* c : colliders_) {
    // The collider owns its collision object, so the object is only taken out of the collision
    // world here, not freed.
    collisionWorld_->removeCollisionObject(c->collisionObject_.get());
    c->physics_ = nullptr;
    c->inContacts_ = false;
  }
  colliders_.clear();
}

// The first call makes the shape and the collision object; later ones reuse them, so the serial
// and the place in the list last through disable and change only with remove.
void PhysicsWorld3D::enable(Collider3D& c) {
  if (c.inContacts_) return;
  if (!c.collisionObject_) {
    c.shape_ = c.makeShape();
    c.collisionObject_ = std::make_unique<btCollisionObject>();
    c.collisionObject_->setCollisionShape(c.shape_.get());
    c.collisionObject_->setUserPointer(&c);
    c.serial_ = nextSerial_++;
    c.listIndex_ = colliders_.size();
    colliders_.push_back(&c);
  }
  c.body_ = c.object().getComponentInParent<KinematicBody3D>();
  // A collider under a switched-off body counts as having none: it becomes static, and the filter
  // pairs it only with colliders that do have a body.
  if (c.body_ && !c.body_->isActiveAndEnabled()) c.body_ = nullptr;
  c.layer_ = c.object().layer;
  c.inContacts_ = true;
  // Makes place do its work even if the object has not moved since the collider was last on.
  c.placed_ = false;
  btCollisionObject& o = *c.collisionObject_;
  o.setCollisionFlags(c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
  o.setActivationState(DISABLE_DEACTIVATION);
  // Comes before the object is added, because Bullet takes the first bounds from the transform and
  // shape it finds then.
  place(c);
  if (!o.getBroadphaseHandle()) {
    collisionWorld_->addCollisionObject(&o);
  } else {
    broadphase_->setAabb(o.getBroadphaseHandle(), kParked, kParked + btVector3(1.f, 1.f, 1.f), dispatcher_.get());
    collisionWorld_->updateSingleAabb(&o);
  }
}

// Keeps the collision object and the list slot. Forgetting the remembered pairs means that a
// contact still there after the next enable counts as a new one and is delivered again.
void PhysicsWorld3D::disable(Collider3D& c) {
  if (!c.inContacts_) return;
  c.inContacts_ = false;
  btCollisionObject& o = *c.collisionObject_;
  o.setActivationState(DISABLE_SIMULATION);
  // Pairs already cached are not filtered again and would go on producing contacts, so they are
  // taken out here.
  if (btBroadphaseProxy* proxy = o.getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
  forgetPairsOf(c);
}

void PhysicsWorld3D::remove(Collider3D& c) {
  if (!c.collisionObject_) return;
  disable(c);
  collisionWorld_->removeCollisionObject(c.collisionObject_.get());
  // Fills the gap with the last entry instead of shifting the rest. Removing slot 1 of 4 moves the
  // collider from slot 3 to slot 1 and sets its listIndex_ to 1; if c is itself the last, it is
  // written over itself and popped.
  Collider3D* last = colliders_.back();
  colliders_[c.listIndex_] = last;
  last->listIndex_ = c.listIndex_;
  colliders_.pop_back();
  c.physics_ = nullptr;
}

void PhysicsWorld3D::forgetPairsOf(const Collider3D& c) {
  const uint64_t s = c.serial_;
  // Erasing keeps the order of what remains, which the binary search in findContacts depends on.
  std::erase_if(touching_, [s](const Pair& p) { return p.a == s || p.b == s; });
}

void PhysicsWorld3D::place(Collider3D& c) {
  SceneObject& obj = c.object();
  const glm::vec3 position = obj.position();
  const glm::quat rotation = obj.rotation();
  const glm::vec3 scale = glm::abs(obj.lossyScale());
  if (c.placed_ && position == c.placedPosition_ && rotation == c.placedRotation_ && scale == c.placedScale_) return;
  // The offset is scaled, then rotated: position (5, 0, 0), center (1, 0, 0) and scale 2 without
  // rotation give (7, 0, 0).
  const glm::vec3 centre = position + rotation * (c.center * scale);
  // Tests the resulting centre and not just the position, since an offset can carry a collider
  // past the limit while its object is still within it.
  if (!placeable(centre) || !placeable(scale)) {
    if (!c.placed_ || c.placedPosition_ != position)
      world_.log.add(Log::Severity::Error,
                     c.typeName() + " on '" + obj.path() + "': placement past 1e7 or not finite; kept where it was",
                     obj.path(), c.typeName());
    c.placedPosition_ = position;
    c.placed_ = true;
    return;
  }
  // The size goes into the existing shape, so the collision object's pointer to it stays valid and
  // the transform needs only position and rotation.
  c.fitShape(*c.shape_, scale);
  btTransform xf;
  xf.setOrigin(btVector3(centre.x, centre.y, centre.z));
  xf.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
  c.collisionObject_->setWorldTransform(xf);
  c.placedPosition_ = position;
  c.placedRotation_ = rotation;
  c.placedScale_ = scale;
  c.placed_ = true;
}

void PhysicsWorld3D::physicsStep(float) {
  // Placing comes first so that detection sees this step's positions. Handlers may add or remove
  // colliders, which would upset this loop, so they run only in dispatch.
  for (Collider3D* c : colliders_)
    if (c->inContacts_) place(*c);
  collisionWorld_->performDiscreteCollisionDetection();
  findContacts();
  dispatch();
}

void PhysicsWorld3D::findContacts() {
  touchingNow_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btManifoldPoint* first = nullptr;
    // Bullet also keeps points of shapes that are merely close, with a positive distance: 0.01 is
    // passed over, while 0 or -0.002 counts as touching.
    for (int k = 0; k < m->getNumContacts() && !first; ++k)
      if (m->getContactPoint(k).getDistance() <= 0.f) first = &m->getContactPoint(k);
    if (!first) continue;
    Collider3D* a = colliderOf(m->getBody0());
    Collider3D* b = colliderOf(m->getBody1());
    if (!a || !b || !a->inContacts_ || !b->inContacts_) continue;
    // Bullet may list the two bodies either way round; serials 7 and 3 give {3, 7} in both cases.
    const Pair key{std::min(a->serial_, b->serial_), std::max(a->serial_, b->serial_)};
    touchingNow_.push_back(key);
    // touching_ still holds the previous step's pairs here, so a hit means the contact is not new.
    if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
    Event& e = events_.emplace_back();
    e.a.reset(a);
    e.b.reset(b);
    e.pointOnA = toGlm(first->getPositionWorldOnA());
    e.pointOnB = toGlm(first->getPositionWorldOnB());
    e.normalOnB = toGlm(first->m_normalWorldOnB);
  }
  // Sorted for the next step's binary search; the swap then keeps the storage of both vectors for
  // reuse.
  std::sort(touchingNow_.begin(), touchingNow_.end());
  touching_.swap(touchingNow_);
}

void PhysicsWorld3D::dispatch() {
  // Handlers may switch colliders off (or on) and so change the lists: work on a copy.
  dispatching_.swap(events_);
  events_.clear();
  for (const Event& e : dispatching_) {
    // The normal on B points from B towards A: for A it points away from what it met.
    if (Collider3D* a = e.a.get(); a && a->inContacts_)
      if (Collider3D* b = e.b.get()) deliver(*a, *b, e.pointOnB, e.normalOnB);
    // Looked up again because A's handlers have run by now. If they switched B off, B gets no
    // call; if A switched itself off but still exists, B is told all the same.
    if (Collider3D* b = e.b.get(); b && b->inContacts_)
      if (Collider3D* a = e.a.get()) deliver(*b, *a, e.pointOnA, -e.normalOnB);
  }
  dispatching_.clear();
}

void PhysicsWorld3D::deliver(Collider3D& receiver, Collider3D& other, const glm::vec3& point, const glm::vec3& normal) {
  // One contact_ is refilled for each delivery, so its values hold only until the next one.
  contact_.otherCollider = &other;
  contact_.otherObject = &other.object();
  contact_.otherTag = other.object().tag;
  contact_.point = point;
  contact_.normal = normal;
  SceneObject& target = receiver.object();
  auto visit = [&](SceneObject& o) {
    // By index: a handler may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
      Component* comp = o.components()[i].get();
      if (!comp->isActiveAndEnabled() || comp->isDestroyed()) continue;
      world_.guarded(comp, "onContact3D", [&] { comp->onContact3D(contact_); });
    }
  };
  visit(target);
  // With the collider on a child of the body's object, both objects get the call; with both on one
  // object, it is visited once.
  if (receiver.body_ && &receiver.body_->object() != &target && receiver.body_->object().activeInHierarchy())
    visit(receiver.body_->object());
}

}  // namespace engine
