#pragma once
#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class SceneObject;
class World;

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
};

// Runs routines, scheduled calls and delayed destruction. All game-time waits sit in one queue
// ordered by deadline, so pending waits cost nothing per frame until they are due.
class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `routine` owned by `owner` and runs it up to its first wait.
  RoutineId start(Component& owner, Routine routine);
  // Ends one routine (and the routine it waits for).
  void stop(RoutineId id);
  // Ends every routine of `owner`.
  void stopAll(Component& owner);
  bool isRunning(RoutineId id) const;
  // Routines currently alive.
  std::size_t liveRoutines() const { return liveRoutines_; }

  // Calls the operation `op` of `owner` after `delay` seconds of game time, then every `rate`
  // seconds when rate > 0.
  void invoke(Component& owner, const std::string& op, float delay, float rate);
  // Cancels the scheduled calls of `owner` (all of them when `op` is empty).
  void cancelInvoke(Component& owner, const std::string& op = {});
  bool isInvoking(const Component& owner, const std::string& op = {}) const;

  // Destroys `object` (or `component`) after `delay` seconds of game time.
  void destroyLater(SceneObject& object, float delay);
  void destroyLater(Component& component, float delay);

  // Frame phases, called by the world.
  void beginFrame();
  void runDue();
  void runPhysicsWaiters();
  void runEndOfFrame();

  // Used by the awaitables.
  void waitSeconds(uint32_t slot, float seconds, bool realTime);
  void waitFrame(uint32_t slot, uint8_t kind);
  // Starts `child` for the routine in `parentSlot`; true when the parent must suspend.
  bool startChild(Routine::Handle child, uint32_t parentSlot);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  enum class Kind : uint8_t { Routine, Call, Destroy };
  struct Entry {
    double deadline;
    uint64_t seq;
    uint32_t slot;
    uint32_t generation;
    Kind kind;
    bool operator>(const Entry& o) const { return deadline != o.deadline ? deadline > o.deadline : seq > o.seq; }
  };
  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 0;
    uint32_t ownerIndex = 0;
    uint32_t parent = kNone;
    uint32_t child = kNone;
    bool inUse = false;
    bool running = false;
    bool killed = false;
  };
  struct CallSlot {
    Component* owner = nullptr;
    std::string op;
    float rate = 0.f;
    uint32_t generation = 0;
    bool inUse = false;
  };
  struct DestroySlot {
    Ref<SceneObject> object;
    Ref<Component> component;
    uint32_t generation = 0;
    bool inUse = false;
  };
  struct Waiter {
    uint32_t slot;
    uint32_t generation;
  };
  using Queue = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

  uint32_t allocRoutine(Component& owner, Routine::Handle h);
  void resume(uint32_t slot);
  void finish(uint32_t slot);
  void kill(uint32_t slot);
  void freeRoutine(uint32_t slot);
  void fire(const Entry& entry);
  void push(Queue& queue, double deadline, uint32_t slot, uint32_t generation, Kind kind);
  void runWaiters(std::vector<Waiter>& ready);
  void runQueue(Queue& queue, double now);
  template <class Slot>
  static uint32_t allocIn(std::vector<Slot>& slots, std::vector<uint32_t>& freeList);

  World& world_;
  Queue gameQueue_;
  Queue realQueue_;
  uint64_t seq_ = 0;
  uint64_t frameStartSeq_ = 0;
  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> freeRoutines_;
  std::vector<CallSlot> calls_;
  std::vector<uint32_t> freeCalls_;
  std::vector<DestroySlot> destroys_;
  std::vector<uint32_t> freeDestroys_;
  std::vector<Waiter> nextFrameWaiting_, nextFrameReady_;
  std::vector<Waiter> physicsWaiting_, physicsReady_;
  std::vector<Waiter> endOfFrameWaiting_, endOfFrameReady_;
  std::size_t liveRoutines_ = 0;
};

}  // namespace engine
