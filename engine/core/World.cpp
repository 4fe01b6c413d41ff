/*
 * Runs a game world: it owns the tree of scene objects, switches objects and components on and
 * off, calls their callbacks frame by frame, and loads scenes. Switching on goes through
 * switchTree, which sets flags and gathers the woken objects, then createAndActivate, which runs
 * onCreate and after it onActivate. Active components sit in phase lists that runFrame walks;
 * leaving a list only empties a slot, so callbacks may switch things during the walk. Immediate
 * destroy calls and loadScene requests are queued, and runFrame carries them out near its end.
 */
#include "engine/core/World.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/ContentProvider.h"

namespace engine {

namespace {
// Indexes into phaseLists_, phaseDirty_ and a component's phaseIndex_; kPhaseBit must keep the
// same order, as joinPhases uses one index for both.
constexpr int kFirstFrame = 0, kFrame = 1, kPhysics = 2;
constexpr uint8_t kPhaseBit[3] = {PhaseFirstFrame, PhaseFrame, PhasePhysicsStep};
constexpr int kMaxPhysicsStepsPerFrame = 10;
}  // namespace

World::World() : scheduler_(std::make_unique<Scheduler>(*this)) {}

World::~World() {
  // Objects go before the scheduler: their routines are ended with the scheduler still there.
  for (auto& root : roots_) root->destroyed_ = true;
  roots_.clear();
  scheduler_.reset();
}

std::unique_ptr<SceneObject> World::makeObject(const std::string& name) {
  return std::make_unique<SceneObject>(*this, name);
}

SceneObject* World::createObject(const std::string& name, SceneObject* parent) {
  return attach(makeObject(name), parent);
}

// componentEnabledChanged ignores objects without this flag, so a staged copy can be set up
// without callbacks until it is attached.
void World::markInScene(SceneObject& object) {
  object.inScene_ = true;
  for (auto& c : object.children_) markInScene(*c);
}

// Takes ownership of a non-null object. It is placed in the tree before it is switched on, so its
// onCreate can already reach its parent and be found by look-ups.
SceneObject* World::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject* raw = object.get();
  if (parent)
    parent->attachChild(std::move(object));
  else
    roots_.push_back(std::move(object));
  markInScene(*raw);
  hierarchyActivationChanged(*raw);
  return raw;
}

// Hands ownership of a root to the caller without running callbacks or changing its flags; null
// when the object is not a root.
std::unique_ptr<SceneObject> World::detachRoot(SceneObject* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == root) {
      std::unique_ptr<SceneObject> out = std::move(*it);
      roots_.erase(it);
      return out;
    }
  return nullptr;
}

// Only stores the root: unlike attach, it neither marks the tree as in the scene nor switches it
// on.
void World::adoptRoot(std::unique_ptr<SceneObject> root) { roots_.push_back(std::move(root)); }

// Builds a copy that is not yet in the tree. Failures found here are logged and give null, which
// both spawn overloads pass on to their caller.
std::unique_ptr<SceneObject> World::stageCopy(const TemplateRef& templ) {
  if (templ.empty()) {
    log.error("spawn: no template given");
    return nullptr;
  }
  ContentProvider* content = service<ContentProvider>();
  if (!content) {
    log.error("spawn of template '" + templ.name + "': missing service 'engine::ContentProvider'");
    return nullptr;
  }
  return content->stageTemplate(*this, templ.name);
}

// Position and rotation are in world space, with or without a parent.
SceneObject* World::spawn(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                          SceneObject* parent) {
  std::unique_ptr<SceneObject> staged = stageCopy(templ);
  if (!staged) return nullptr;
  if (parent) {
    // Place first in the parent's frame, so onCreate sees the final world placement.
    glm::mat4 inv = glm::inverse(parent->localToWorld());
    // The 1 in the fourth component makes the parent's translation count: with an unrotated,
    // unscaled parent at (10,0,0), a spawn at (12,0,0) gets the local position (2,0,0).
    staged->setLocalPosition(glm::vec3(inv * glm::vec4(position, 1.f)));
    staged->setLocalRotation(glm::inverse(parent->rotation()) * rotation);
  } else {
    staged->setLocalPosition(position);
    staged->setLocalRotation(rotation);
  }
  return attach(std::move(staged), parent);
}

// Without a given placement the copy keeps the local position and rotation it was staged with,
// taken relative to the parent.
SceneObject* World::spawn(const TemplateRef& templ, SceneObject* parent) {
  std::unique_ptr<SceneObject> staged = stageCopy(templ);
  return staged ? attach(std::move(staged), parent) : nullptr;
}

// With a delay the scheduler takes over; otherwise the object is queued and stays usable until
// destroyPending runs at the end of the frame. The pending flag keeps a second call from queueing
// it twice.
void World::destroy(SceneObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0.f) {
    scheduler_->destroyLater(*object, delay);
    return;
  }
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  if (delay > 0.f) {
    scheduler_->destroyLater(*component, delay);
    return;
  }
  if (component->destroyPending_) return;
  component->destroyPending_ = true;
  destroyComponentQueue_.emplace_back(component);
}

// The mark goes on the topmost ancestor because unloadScene looks at roots alone; keeping a child
// therefore keeps its whole tree.
void World::keepOnLoad(SceneObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->persistent_ = true;
}

// Visits inactive objects too, parents before children, and skips a destroyed object with all
// below it. The loops go by index and reread the size, so objects that a visit appends are reached
// as well.
void World::forEachObject(const std::function<void(SceneObject&)>& visit) const {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.destroyed_) return;
    visit(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

namespace {
// Depth first: an object is tested before its children, and its children before its next sibling.
// An inactive object hides its whole subtree from the search.
template <class Pred>
SceneObject* findFirst(const std::vector<std::unique_ptr<SceneObject>>& list, Pred&& pred) {
  for (const auto& o : list) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    if (pred(*o)) return o.get();
    if (SceneObject* f = findFirst(o->children(), pred)) return f;
  }
  return nullptr;
}
}  // namespace

SceneObject* World::findWithTag(const std::string& tag) const {
  return findFirst(roots_, [&](const SceneObject& o) { return o.tag == tag; });
}

std::vector<SceneObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  forEachObject([&](SceneObject& o) {
    if (o.activeInHierarchy() && o.tag == tag) out.push_back(&o);
  });
  return out;
}

SceneObject* World::findByName(const std::string& name) const {
  return findFirst(roots_, [&](const SceneObject& o) { return o.name == name; });
}

// For callers that cannot go on without the object: a miss throws instead of returning null.
SceneObject& World::requireWithTag(const std::string& tag) const {
  if (SceneObject* o = findWithTag(tag)) return *o;
  throw MissingContent("no active object tagged '" + tag + "'");
}

SceneObject& World::requireByName(const std::string& name) const {
  if (SceneObject* o = findByName(name)) return *o;
  throw MissingContent("no active object named '" + name + "'");
}

// For "Hall/Door/Handle" the root name is "Hall" and "Door/Handle" goes to that root's find.
// Several roots may share a name, so a miss under one moves on to the next. Unlike findByName,
// this does not skip inactive roots.
SceneObject* World::findPath(const std::string& path) const {
  std::size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->isDestroyed() || r->name != rootName) continue;
    if (slash == std::string::npos) return r.get();
    if (SceneObject* f = r->find(std::string_view(path).substr(slash + 1))) return f;
  }
  return nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::componentAdded(Component& c) {
  SceneObject& o = c.object();
  // On an inactive object onCreate waits until the object is switched on, when createAndActivate
  // calls it.
  if (!o.activeInHierarchy_) return;
  c.created_ = true;
  guarded(&c, "onCreate", [&] { c.onCreate(); });
  // onCreate may have disabled or destroyed the component or switched its object off, and
  // componentEnabledChanged may have activated it already, so all of this is tested again after
  // the call.
  if (c.enabled_ && !c.destroyed_ && o.activeInHierarchy_ && !c.active_) activateComponent(c);
}

// A root counts as having an active parent, so its own switch alone decides.
void World::hierarchyActivationChanged(SceneObject& object) {
  bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  activateTree(object, parentActive);
}

void World::componentEnabledChanged(Component& c) {
  // While the object is inactive, a change of the enabled flag has no effect here;
  // createAndActivate reads the flag once the object is switched on.
  if (!c.object().inScene_ || !c.object().activeInHierarchy_ || c.destroyed_) return;
  if (c.enabled_ && !c.active_)
    activateComponent(c);
  else if (!c.enabled_ && c.active_)
    deactivateComponent(c);
}

void World::activateTree(SceneObject& o, bool parentActive) {
  // The stack height marks where this call's batch starts, which lets a callback switch another
  // tree on while this one is still being worked through.
  const std::size_t batch = wokenStack_.size();
  switchTree(o, parentActive);
  createAndActivate(batch);
}

void World::switchTree(SceneObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_ && !o.destroyed_;
  // No change here means none below, so the subtree is left alone. When a parent is switched on
  // but this object's own switch is off, it stays inactive and its children are not visited.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  if (now) {
    wokenStack_.emplace_back(&o);
  } else {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.active_) deactivateComponent(c);
      // Runs for disabled components too, and after onDeactivate, so routines started from that
      // callback are stopped as well. Disabling a single component does not come through here and
      // leaves its routines alone.
      scheduler_->stopAll(c);
    }
  }
  // The children as they were before the callbacks ran, kept on a stack that nested calls use
  // above this call's entries (read by index: the stack may grow meanwhile).
  const std::size_t first = childStack_.size();
  for (auto& ch : o.children_) childStack_.push_back(ch.get());
  const std::size_t last = childStack_.size();
  for (std::size_t i = first; i < last; ++i) {
    SceneObject* ch = childStack_[i];
    // A callback may have moved the child to another parent, whose state then decides for it.
    if (ch->parent_ == &o) switchTree(*ch, o.activeInHierarchy_);
  }
  childStack_.resize(first);
}

void World::createAndActivate(std::size_t batch) {
  // Every object of the batch is already active, so look-ups from onCreate find objects that
  // come later. An object switched off by an earlier onCreate is skipped here and created when
  // it is next switched on. The batch is the top of the stack from `batch` on; calls made from
  // the callbacks push their own batches above it and take them off again.
  const std::size_t end = wokenStack_.size();
  // First pass: onCreate for the whole batch, before the first onActivate. The inner loop rereads
  // the component count and the active flag because onCreate may add components or switch its own
  // object off.
  for (std::size_t k = batch; k < end; ++k) {
    SceneObject* o = wokenStack_[k].get();
    if (!o || !o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
      Component& c = *o->components_[i];
      if (c.created_ || c.destroyed_) continue;
      // Set before the call, so a nested switch of the same object from inside onCreate does not
      // create the component twice.
      c.created_ = true;
      guarded(&c, "onCreate", [&] { c.onCreate(); });
    }
  }
  // Second pass: an onActivate can rely on the other objects of the batch having had their
  // onCreate, unless they were switched off before their turn. Components that a nested call has
  // already activated are passed over.
  for (std::size_t k = batch; k < end; ++k) {
    SceneObject* o = wokenStack_[k].get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && c.enabled_ && !c.active_ && !c.destroyed_) activateComponent(c);
    }
  }
  // Kept for the next batch: switching pooled objects on and off allocates nothing.
  wokenStack_.resize(batch);
}

// The flag and the phase lists are set before the callback, so an onActivate that switches its
// component off has this undone by deactivateComponent. Joining afterwards would put an inactive
// component into the lists.
void World::activateComponent(Component& c) {
  c.active_ = true;
  joinPhases(c);
  guarded(&c, "onActivate", [&] { c.onActivate(); });
}

void World::deactivateComponent(Component& c) {
  c.active_ = false;
  leavePhases(c);
  guarded(&c, "onDeactivate", [&] { c.onDeactivate(); });
}

// A component that has not started waits in the first-frame list, even if it overrides only
// onFrame or onPhysicsStep; runFirstFrames moves it on. An index of UINT32_MAX means "not in this
// list" and prevents double entries.
void World::joinPhases(Component& c) {
  uint8_t phases = c.type_->phases();
  if (!c.started_) {
    if (phases & (PhaseFirstFrame | PhaseFrame | PhasePhysicsStep)) {
      if (c.phaseIndex_[kFirstFrame] == UINT32_MAX) {
        c.phaseIndex_[kFirstFrame] = static_cast<uint32_t>(phaseLists_[kFirstFrame].size());
        phaseLists_[kFirstFrame].push_back(&c);
      }
      return;
    }
    // With no phase overridden there is nothing to wait for, so the component counts as started at
    // once.
    c.started_ = true;
  }
  for (int p : {kFrame, kPhysics})
    if ((phases & kPhaseBit[p]) && c.phaseIndex_[p] == UINT32_MAX) {
      c.phaseIndex_[p] = static_cast<uint32_t>(phaseLists_[p].size());
      phaseLists_[p].push_back(&c);
    }
}

// The stored index finds the slot without a search. The slot is emptied rather than erased,
// because the list may be in the middle of a walk and erasing would shift later components past
// the loop index.
void World::leavePhases(Component& c) {
  for (int p = 0; p < 3; ++p)
    if (c.phaseIndex_[p] != UINT32_MAX) {
      phaseLists_[p][c.phaseIndex_[p]] = nullptr;
      c.phaseIndex_[p] = UINT32_MAX;
      phaseDirty_[p] = true;
    }
}

// Closes the gaps and keeps the order: [A, empty, C] becomes [A, C], and C's stored index goes
// from 2 to 1. It must not run during a walk of the same list.
void World::compactPhase(int p) {
  if (!phaseDirty_[p]) return;
  auto& list = phaseLists_[p];
  std::size_t out = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) {
      list[out] = list[i];
      list[out]->phaseIndex_[p] = static_cast<uint32_t>(out);
      ++out;
    }
  list.resize(out);
  phaseDirty_[p] = false;
}

void World::runPhase(int phase, void (Component::*call)(), const char* what) {
  auto& list = phaseLists_[phase];
  // The count is fixed at the start, so a component joining during the walk gets its first call in
  // the next pass. One that leaves and rejoins also lands at the end and waits.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    try {
      (c->*call)();
    } catch (const std::exception& e) {
      // One failing component is logged and the rest of the list still runs.
      reportFailure(c, what, e.what());
    }
  }
  compactPhase(phase);
}

void World::runFirstFrames() {
  auto& list = phaseLists_[kFirstFrame];
  // Components switched on during these calls get theirs in the same pass.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    // The slot and index are cleared and started_ is set before the call. If onFirstFrame switches
    // its component off and on again, it then joins the frame and physics lists directly instead
    // of queueing for a second first frame.
    list[i] = nullptr;
    c->phaseIndex_[kFirstFrame] = UINT32_MAX;
    c->started_ = true;
    if (c->type_->phases() & PhaseFirstFrame) guarded(c, "onFirstFrame", [&] { c->onFirstFrame(); });
    // A component that switched itself off in onFirstFrame joins later, when it is next activated.
    if (c->active_) joinPhases(*c);
  }
  list.clear();
  phaseDirty_[kFirstFrame] = false;
}

// ---- destruction -----------------------------------------------------------------------------

void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.active_) deactivateComponent(c);
  // A component whose object was never active had no onCreate and gets no onDestroy either.
  if (c.created_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
  // After onDestroy, so nothing it started or scheduled outlives the component.
  leavePhases(c);
  scheduler_->stopAll(c);
  scheduler_->cancelInvoke(c);
  c.destroyed_ = true;
}

void World::destroyNow(SceneObject& o) {
  if (o.destroyed_) return;
  // The whole tree is switched off before the first onDestroy, so every onDeactivate in it comes
  // earlier. Then finish goes down the tree, each object's components before its children.
  activateTree(o, false);
  std::function<void(SceneObject&)> finish = [&](SceneObject& x) {
    for (std::size_t i = 0; i < x.components_.size(); ++i) destroyComponentNow(*x.components_[i]);
    for (std::size_t i = 0; i < x.children_.size(); ++i) finish(*x.children_[i]);
    x.destroyed_ = true;
  };
  finish(o);
  if (o.parent_)
    o.parent_->detachChild(&o);  // frees it
  else
    detachRoot(&o);
}

void World::destroyPending() {
  // Destroy calls may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // The queue is swapped into a local list, so callbacks can queue more without disturbing this
    // loop; the outer loop picks those up in its next round.
    comps.swap(destroyComponentQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) {
        destroyComponentNow(*c);
        auto& list = c->object().components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
      }
    std::vector<Ref<SceneObject>> objs;
    objs.swap(destroyQueue_);
    // The handle is tested because an object may already be gone, for instance a queued child
    // whose queued parent was destroyed first.
    for (auto& r : objs)
      if (SceneObject* o = r.get()) destroyNow(*o);
  }
}

// ---- scenes ----------------------------------------------------------------------------------

void World::loadScene(const std::string& name) {
  ContentProvider* content = service<ContentProvider>();
  if (!content || !content->hasScene(name)) {
    log.error("cannot load scene '" + name + "': no scene of that name in the content");
    return;
  }
  // Only the name is kept, and a later request in the same frame replaces it. The switch itself
  // waits for the end of runFrame, when no phase list is being walked.
  pendingScene_ = name;
}

void World::unloadScene() {
  forEachSubsystem([](Subsystem& s) { s.sceneUnloading(); });
  // The roots to remove are gathered first because destroyNow erases from roots_.
  std::vector<SceneObject*> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r.get());
  for (SceneObject* o : doomed) destroyNow(*o);
}

bool World::loadSceneNow(const std::string& name) {
  ContentProvider* content = service<ContentProvider>();
  if (!content || !content->hasScene(name)) {
    log.error("cannot load scene '" + name + "': no scene of that name in the content");
    return false;
  }
  for (auto& hook : beforeSceneLoad) hook();
  std::vector<std::unique_ptr<SceneObject>> staged;
  // The new scene is staged while the old one still stands, so a failure here leaves the old scene
  // running. The hooks above have run by then.
  if (!content->stageScene(*this, name, staged)) return false;
  unloadScene();
  sceneName_ = name;
  // A new scene runs at normal speed: one loaded from a pause or game-over panel (time scale 0)
  // would otherwise start frozen, its start delay never running out.
  time.timeScale = 1.f;
  std::vector<SceneObject*> raw;
  for (auto& r : staged) {
    raw.push_back(r.get());
    roots_.push_back(std::move(r));
    markInScene(*raw.back());
  }
  // The whole scene is switched on before the first onCreate runs.
  const std::size_t batch = wokenStack_.size();
  for (SceneObject* o : raw) switchTree(*o, true);
  createAndActivate(batch);
  forEachSubsystem([](Subsystem& s) { s.sceneLoaded(); });
  log.info("scene '" + name + "' loaded");
  return true;
}

void World::finishSceneLoad() {
  std::string name;
  // The request is emptied before loading, so a loadScene call from a callback of the new scene
  // survives and is served at the end of the next frame.
  name.swap(pendingScene_);
  loadSceneNow(name);
}

// ---- messages --------------------------------------------------------------------------------

void World::sendMessage(SceneObject& target, const std::string& op, const Value& arg, Receivers receivers) {
  if (!target.activeInHierarchy_ || target.destroyed_) return;
  // The operations may add components to the target, so the loop runs over a copy of the pointers.
  // Disabled components receive messages too; only destroyed ones are skipped.
  std::vector<Component*> comps;
  for (auto& c : target.components_) comps.push_back(c.get());
  int received = 0;
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    if (c->type().findOp(op)) {
      ++received;
      callOperation(*c, op, arg);
    }
  }
  if (received == 0 && receivers == Receivers::Required)
    log.error("message '" + op + "' sent to '" + target.path() + "' has no receiver");
}

bool World::sendMessageToTag(const std::string& tag, const std::string& op, const Value& arg, Receivers receivers) {
  SceneObject* target = findWithTag(tag);
  if (!target) {
    log.warning("message '" + op + "' skipped: no active object is tagged '" + tag + "'");
    return false;
  }
  sendMessage(*target, op, arg, receivers);
  // True means that a target was found, even if none of its components has the operation.
  return true;
}

bool World::callOperation(Component& c, const std::string& opName, const Value& arg) {
  const OpInfo* op = c.type().findOp(opName);
  if (!op) {
    reportFailure(&c, "calling an operation", "no operation '" + opName + "'");
    return false;
  }
  // Stays empty for operations that return nothing; a routine that the call hands back is started
  // on the component.
  Routine routine;
  bool ok = true;
  try {
    op->call(c, arg, &routine);
  } catch (const std::exception& e) {
    reportFailure(&c, opName.c_str(), e.what());
    ok = false;
  }
  if (routine.valid()) c.startRoutine(std::move(routine));
  return ok;
}

void World::reportFailure(const Component* c, const char* what, const std::string& message) {
  if (!c) {
    log.error(std::string(what) + ": " + message);
    return;
  }
  const std::string path = c->object().path();
  // For a component type Door and the operation "open" the text begins "Door.open on '". Path and
  // type are also passed separately, and dump writes them as fields of their own.
  log.add(Log::Severity::Error, c->typeName() + "." + what + " on '" + path + "': " + message, path, c->typeName());
}

// ---- frame -----------------------------------------------------------------------------------

void World::runFrame(double realDelta) {
  forEachSubsystem([](Subsystem& s) { s.frameStart(); });
  if (realDelta < 0) realDelta = 0;
  // The real-time clock takes the full delta; the clocks below take the capped one, so a long
  // stall does not become one huge game step.
  time.realtimeSinceStartup += realDelta;
  float capped = std::min(static_cast<float>(realDelta), time.maximumDeltaTime);
  time.unscaledDeltaTime = capped;
  time.unscaledTime += capped;
  time.deltaTime = capped * time.timeScale;
  time.time += time.deltaTime;
  scheduler_->beginFrame();

  // Before the physics steps, so no component gets onPhysicsStep ahead of its onFirstFrame. The
  // second call below does the same for components switched on during the steps, ahead of onFrame.
  runFirstFrames();
  physicsAccumulator_ += time.deltaTime;
  int steps = 0;
  const double step = time.fixedDeltaTime;
  // With an empty accumulator, a step of 0.02 and a delta of 0.05, two steps run and about 0.01 is
  // carried over. The small tolerance lets a sum that rounding left just under a step still count.
  while (physicsAccumulator_ + 1e-9 >= step && step > 0) {
    physicsAccumulator_ -= step;
    // A delta of 0.3 with a step of 0.02 holds 15 steps: ten run, and the eleventh ends the loop.
    if (++steps > kMaxPhysicsStepsPerFrame) {
      // The game cannot keep up: drop the backlog (the physics clock skips it too, so it stays
      // within one step of game time).
      physicsAccumulator_ = 0;
      time.fixedTime = time.time;
      break;
    }
    float frameDelta = time.deltaTime;
    time.inPhysicsStep = true;
    // During a step deltaTime is the step length, so code that reads it works in both kinds of
    // callback; the frame's value is put back afterwards.
    time.deltaTime = time.fixedDeltaTime;
    time.fixedTime += step;
    runPhase(kPhysics, &Component::onPhysicsStep, "onPhysicsStep");
    forEachSubsystem([&](Subsystem& s) { s.physicsStep(time.fixedDeltaTime); });
    scheduler_->runPhysicsWaiters();
    time.inPhysicsStep = false;
    time.deltaTime = frameDelta;
    ++time.physicsStepCount;
  }
  runFirstFrames();
  runPhase(kFrame, &Component::onFrame, "onFrame");
  scheduler_->runDue();
  forEachSubsystem([](Subsystem& s) { s.lateFrame(); });
  forEachSubsystem([](Subsystem& s) { s.render(); });
  scheduler_->runEndOfFrame();
  // Destruction comes after all callbacks and rendering of the frame, and before a scene change,
  // so queued objects are gone when the new scene is staged.
  destroyPending();
  if (!pendingScene_.empty()) finishSceneLoad();
  ++time.frameCount;
}

void World::holdFrame(double realDelta) {
  // Only real time moves on: no callbacks run, and game time and the frame count stand still.
  if (realDelta > 0) time.realtimeSinceStartup += realDelta;
}

// ---- dump ------------------------------------------------------------------------------------

nlohmann::json World::dump() const {
  nlohmann::json out;
  out["scene"] = sceneName_;
  out["frame"] = time.frameCount;
  out["time"] = time.time;
  out["timeScale"] = time.timeScale;
  nlohmann::json lines = nlohmann::json::array();
  for (const Log::Line& l : log.lines()) {
    nlohmann::json line = {{"severity", Log::name(l.severity)}, {"text", l.text}};
    if (!l.object.empty()) line["object"] = l.object;
    if (!l.component.empty()) line["component"] = l.component;
    lines.push_back(std::move(line));
  }
  out["log"] = lines;
  out["logCounts"] = {{"errors", log.errorCount()}, {"warnings", log.warningCount()}, {"dropped", log.droppedCount()}};
  nlohmann::json objects = nlohmann::json::array();
  forEachObject([&](SceneObject& o) {
    nlohmann::json j;
    j["path"] = o.path();
    j["name"] = o.name;
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    glm::vec3 p = o.position();
    j["position"] = {p.x, p.y, p.z};
    glm::vec3 s = o.localScale();
    j["scale"] = {s.x, s.y, s.z};
    nlohmann::json comps = nlohmann::json::object();
    for (const auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      nlohmann::json cj;
      cj["enabled"] = c->enabled();
      for (const FieldInfo& f : c->type().fields()) {
        try {
          cj[f.name] = f.write(*c);
        } catch (const std::exception&) {
          // A field that cannot be written becomes null, so one bad value does not cost the whole
          // dump.
          cj[f.name] = nullptr;
        }
      }
      c->dumpExtra(cj);
      std::string key = c->typeName();
      // Several components of one type on an object get distinct keys: "Door", "Door#2", "Door#3".
      for (int n = 2; comps.contains(key); ++n) key = c->typeName() + "#" + std::to_string(n);
      comps[key] = cj;
    }
    j["components"] = comps;
    objects.push_back(j);
  });
  out["objects"] = objects;
  return out;
}

}  // namespace engine
