/*
 * Keeps coroutines, scheduled calls and delayed destructions in reusable slots and runs them when
 * their time or frame phase comes. A started routine runs at once until it awaits something; the
 * awaitable then files its slot and generation in a deadline queue or waiter list, from which a
 * later phase call resumes it. Freeing a slot raises its generation, so entries left over from its
 * former user no longer match and are skipped. A routine that ends or is stopped lets the parent
 * awaiting it go on.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() {
  for (RoutineSlot& s : routines_)
    if (s.inUse && s.handle) s.handle.destroy();
}

// Reuses the most recently freed slot before growing. Growing can move the vector, so references
// into it don't survive an allocation. A reused slot keeps its generation, and callers set the
// fields they need.
template <class Slot>
uint32_t Scheduler::allocIn(std::vector<Slot>& slots, std::vector<uint32_t>& freeList) {
  if (!freeList.empty()) {
    uint32_t i = freeList.back();
    freeList.pop_back();
    return i;
  }
  slots.emplace_back();
  return static_cast<uint32_t>(slots.size() - 1);
}

uint32_t Scheduler::allocRoutine(Component& owner, Routine::Handle h) {
  uint32_t i = allocIn(routines_, freeRoutines_);
  RoutineSlot& s = routines_[i];
  s.handle = h;
  s.owner = &owner;
  s.parent = s.child = kNone;
  s.inUse = true;
  s.running = s.killed = false;
  s.ownerIndex = static_cast<uint32_t>(owner.routineSlots_.size());
  owner.routineSlots_.push_back(i);
  // The awaitables find their scheduler and slot through the promise, so both must be set before
  // the first resume.
  h.promise().scheduler = this;
  h.promise().slot = i;
  ++liveRoutines_;
  return i;
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.object().activeInHierarchy() || owner.isDestroyed()) {
    world_.reportFailure(&owner, "starting a routine", "the object is not active");
    return {};
  }
  // release() hands the coroutine frame to the slot. The id is built before resuming, because a
  // routine that never waits ends inside resume() and raises the generation, leaving the returned
  // id already stale.
  uint32_t i = allocRoutine(owner, routine.release());
  RoutineId id{i, routines_[i].generation};
  resume(i);
  return id;
}

// Runs the child inside the parent's await_suspend. The parent is still marked running then, so a
// child that ends at once doesn't resume it through finish(); the false result does.
bool Scheduler::startChild(Routine::Handle child, uint32_t parentSlot) {
  Component* owner = routines_[parentSlot].owner;
  uint32_t i = allocRoutine(*owner, child);
  routines_[i].parent = parentSlot;
  routines_[parentSlot].child = i;
  uint32_t gen = routines_[i].generation;
  resume(i);
  // If the child already ended, the parent goes on without suspending.
  bool childAlive = routines_[i].inUse && routines_[i].generation == gen;
  if (!childAlive) return false;
  return true;
}

bool Scheduler::isRunning(RoutineId id) const {
  return id.slot < routines_.size() && routines_[id.slot].inUse && routines_[id.slot].generation == id.generation;
}

void Scheduler::stop(RoutineId id) {
  if (!isRunning(id)) return;
  uint32_t parent = routines_[id.slot].parent;
  kill(id.slot);
  // The parent of a stopped child goes on.
  if (parent != kNone && routines_[parent].inUse && !routines_[parent].running) resume(parent);
}

void Scheduler::stopAll(Component& owner) {
  // Kill from the back: kill() removes entries from the owner's list.
  while (!owner.routineSlots_.empty()) {
    uint32_t slot = owner.routineSlots_.back();
    if (routines_[slot].running && routines_[slot].killed) {
      // Already marked; take it off the list so the loop ends, the slot is freed after resume.
      owner.routineSlots_.pop_back();
      routines_[slot].owner = nullptr;
      continue;
    }
    kill(slot);
  }
}

// Ends the awaited child first, down the whole chain. The links are cut beforehand so that freeing
// the child leaves the parent alone. No parent is resumed here; stop() does that.
void Scheduler::kill(uint32_t slot) {
  RoutineSlot& s = routines_[slot];
  if (!s.inUse) return;
  if (s.child != kNone) {
    uint32_t c = s.child;
    s.child = kNone;
    routines_[c].parent = kNone;
    kill(c);
  }
  if (routines_[slot].running) {
    // Destroying a coroutine frame while it runs is undefined: finish after it suspends.
    routines_[slot].killed = true;
    return;
  }
  freeRoutine(slot);
}

void Scheduler::freeRoutine(uint32_t slot) {
  RoutineSlot& s = routines_[slot];
  if (s.handle) s.handle.destroy();
  s.handle = {};
  if (Component* owner = s.owner) {
    auto& list = owner->routineSlots_;
    if (s.ownerIndex < list.size() && list[s.ownerIndex] == slot) {
      // The last entry fills the gap, which avoids a search: freeing slot 4 from [4, 7, 9] leaves
      // [9, 7], and slot 9 gets index 0.
      uint32_t moved = list.back();
      list[s.ownerIndex] = moved;
      routines_[moved].ownerIndex = s.ownerIndex;
      list.pop_back();
    }
  }
  // Cleared only if it still names this slot, since the parent may have gone on and awaited
  // another child.
  if (s.parent != kNone && routines_[s.parent].child == slot) routines_[s.parent].child = kNone;
  s.owner = nullptr;
  s.inUse = false;
  s.parent = s.child = kNone;
  ++s.generation;
  freeRoutines_.push_back(slot);
  --liveRoutines_;
}

void Scheduler::resume(uint32_t slot) {
  routines_[slot].running = true;
  Routine::Handle h = routines_[slot].handle;
  h.resume();
  // routines_ may have grown during the resume: index again.
  routines_[slot].running = false;
  // A routine killed while running is freed without finish(), so its failure isn't reported and no
  // parent is resumed from here.
  if (routines_[slot].killed) {
    freeRoutine(slot);
    return;
  }
  if (h.done()) finish(slot);
}

void Scheduler::finish(uint32_t slot) {
  RoutineSlot& s = routines_[slot];
  if (std::exception_ptr error = s.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      world_.reportFailure(s.owner, "a routine", e.what());
    } catch (...) {
      world_.reportFailure(s.owner, "a routine", "unknown failure");
    }
  }
  // Read before freeRoutine() clears it. The parent goes on even after a failed child: the
  // exception is reported, not passed up.
  uint32_t parent = routines_[slot].parent;
  freeRoutine(slot);
  if (parent != kNone && routines_[parent].inUse && !routines_[parent].running) resume(parent);
}

void Scheduler::push(Queue& queue, double deadline, uint32_t slot, uint32_t generation, Kind kind) {
  queue.push(Entry{deadline, seq_++, slot, generation, kind});
}

void Scheduler::waitSeconds(uint32_t slot, float seconds, bool realTime) {
  if (realTime)
    push(realQueue_, world_.time.realtimeSinceStartup + seconds, slot, routines_[slot].generation, Kind::Routine);
  else
    push(gameQueue_, world_.time.time + seconds, slot, routines_[slot].generation, Kind::Routine);
}

void Scheduler::waitFrame(uint32_t slot, uint8_t kind) {
  Waiter w{slot, routines_[slot].generation};
  switch (kind) {
    case WaitFrame::NextFrame:
      nextFrameWaiting_.push_back(w);
      break;
    case WaitFrame::EndOfFrame:
      endOfFrameWaiting_.push_back(w);
      break;
    default:
      physicsWaiting_.push_back(w);
      break;
  }
}

void Scheduler::invoke(Component& owner, const std::string& op, float delay, float rate) {
  uint32_t i = allocIn(calls_, freeCalls_);
  CallSlot& c = calls_[i];
  c.owner = &owner;
  c.op = op;
  c.rate = rate;
  c.inUse = true;
  push(gameQueue_, world_.time.time + delay, i, c.generation, Kind::Call);
}

// The queued entry stays in the queue; the raised generation makes fire() drop it when it comes
// up.
void Scheduler::cancelInvoke(Component& owner, const std::string& op) {
  for (uint32_t i = 0; i < calls_.size(); ++i) {
    CallSlot& c = calls_[i];
    if (c.inUse && c.owner == &owner && (op.empty() || c.op == op)) {
      c.inUse = false;
      c.owner = nullptr;
      ++c.generation;
      freeCalls_.push_back(i);
    }
  }
}

bool Scheduler::isInvoking(const Component& owner, const std::string& op) const {
  for (const CallSlot& c : calls_)
    if (c.inUse && c.owner == &owner && (op.empty() || c.op == op)) return true;
  return false;
}

void Scheduler::destroyLater(SceneObject& object, float delay) {
  uint32_t i = allocIn(destroys_, freeDestroys_);
  destroys_[i].object.reset(&object);
  destroys_[i].component.reset();
  destroys_[i].inUse = true;
  push(gameQueue_, world_.time.time + delay, i, destroys_[i].generation, Kind::Destroy);
}

void Scheduler::destroyLater(Component& component, float delay) {
  uint32_t i = allocIn(destroys_, freeDestroys_);
  destroys_[i].object.reset();
  destroys_[i].component.reset(&component);
  destroys_[i].inUse = true;
  push(gameQueue_, world_.time.time + delay, i, destroys_[i].generation, Kind::Destroy);
}

// seq_ is the number the next push gets, so whatever is queued from here on counts as this
// frame's. The swap relies on runDue() having emptied the ready list, else unserved waiters would
// go back to waiting.
void Scheduler::beginFrame() {
  frameStartSeq_ = seq_;
  nextFrameReady_.swap(nextFrameWaiting_);
}

void Scheduler::fire(const Entry& e) {
  switch (e.kind) {
    case Kind::Routine:
      if (e.slot < routines_.size() && routines_[e.slot].inUse && routines_[e.slot].generation == e.generation &&
          !routines_[e.slot].running)
        resume(e.slot);
      break;
    case Kind::Call: {
      if (e.slot >= calls_.size() || !calls_[e.slot].inUse || calls_[e.slot].generation != e.generation) break;
      CallSlot& c = calls_[e.slot];
      // Copied out because the operation may schedule or cancel calls, which can move calls_ or
      // change the slot.
      Component* owner = c.owner;
      std::string op = c.op;
      // The next deadline counts from the last one, not from now: due at 1.0 with rate 0.5 and
      // fired at 1.1, the call repeats at 1.5. Requeuing before the call lets the operation cancel
      // its own repetition.
      if (c.rate > 0.f)
        push(gameQueue_, e.deadline + c.rate, e.slot, c.generation, Kind::Call);
      else {
        c.inUse = false;
        c.owner = nullptr;
        ++c.generation;
        freeCalls_.push_back(e.slot);
      }
      if (owner->object().activeInHierarchy()) world_.callOperation(*owner, op);
      break;
    }
    case Kind::Destroy: {
      if (e.slot >= destroys_.size() || !destroys_[e.slot].inUse || destroys_[e.slot].generation != e.generation) break;
      DestroySlot& d = destroys_[e.slot];
      if (SceneObject* o = d.object.get()) world_.destroy(o);
      if (Component* c = d.component.get()) world_.destroy(c);
      d.object.reset();
      d.component.reset();
      d.inUse = false;
      ++d.generation;
      freeDestroys_.push_back(e.slot);
      break;
    }
  }
}

// With frameStartSeq_ at 7, entry 6 fires if due while entry 7 is held back, even with a zero
// delay. Such entries are set aside until the loop ends, as pushing them back at once would pop
// them again forever. A repeating call thus fires at most once per pass.
void Scheduler::runQueue(Queue& queue, double now) {
  std::vector<Entry> deferred;
  while (!queue.empty() && queue.top().deadline <= now) {
    Entry e = queue.top();
    queue.pop();
    // Waits made during this frame are due the next frame at the earliest.
    if (e.seq >= frameStartSeq_) {
      deferred.push_back(e);
      continue;
    }
    fire(e);
  }
  for (const Entry& e : deferred) queue.push(e);
}

// Routines that wait again land on the matching waiting list, not in `ready`, so they resume in a
// later pass.
void Scheduler::runWaiters(std::vector<Waiter>& ready) {
  for (std::size_t i = 0; i < ready.size(); ++i) {
    Waiter w = ready[i];
    if (w.slot < routines_.size() && routines_[w.slot].inUse && routines_[w.slot].generation == w.generation &&
        !routines_[w.slot].running)
      resume(w.slot);
  }
  ready.clear();
}

void Scheduler::runDue() {
  runQueue(gameQueue_, world_.time.time);
  runQueue(realQueue_, world_.time.realtimeSinceStartup);
  runWaiters(nextFrameReady_);
}

void Scheduler::runPhysicsWaiters() {
  physicsReady_.swap(physicsWaiting_);
  runWaiters(physicsReady_);
}

void Scheduler::runEndOfFrame() {
  endOfFrameReady_.swap(endOfFrameWaiting_);
  runWaiters(endOfFrameReady_);
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  Scheduler* s = parent.promise().scheduler;
  return s->startChild(child, parent.promise().slot);
}

// A void await_suspend leaves the routine suspended in any case, so even a wait of zero seconds
// goes through the queue.
void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitSeconds(h.promise().slot, seconds, realTime);
}

void WaitFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitFrame(h.promise().slot, kind); }

}  // namespace engine
