#pragma once
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ServiceRegistration.h"
#include "engine/core/World.h"

namespace engine {

// The components that draw, show the interface or are looked up every frame (sprites,
// trails, particle systems, cameras, canvases, screen texts, buttons, event systems), listed
// by kind while they are active and enabled, so nothing walks the scene to find them. Each
// list is in scene order, the order a walk of the hierarchy visits them (objects depth
// first, an object's components before its children); it is sorted again only after a
// component joined. A component joins in onActivate and leaves in onDeactivate (also on
// destruction). Create it before the scene; it registers itself as a service of the world.
class ActiveComponents final {
 public:
  explicit ActiveComponents(World& world);
  ~ActiveComponents();
  ActiveComponents(const ActiveComponents&) = delete;
  ActiveComponents& operator=(const ActiveComponents&) = delete;

  // `c` joins (leaves) the list of kind T of its world's registry, when the world has one.
  template <class T>
  static void join(T& c) {
    if (auto* registry = c.world().template service<ActiveComponents>()) registry->add(typeid(T), c);
  }
  template <class T>
  static void leave(T& c) {
    if (auto* registry = c.world().template service<ActiveComponents>()) registry->remove(typeid(T), c);
  }

  // The components of kind T in scene order. A copy, so callers may switch components on and
  // off while they go through it.
  template <class T>
  std::vector<T*> list() {
    std::vector<T*> out;
    auto it = lists_.find(typeid(T));
    if (it == lists_.end()) return out;
    const std::vector<Component*>& items = ordered(it->second);
    out.reserve(items.size());
    for (Component* c : items) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Whether `c` is in the list of kind T.
  template <class T>
  bool contains(const T& c) const {
    auto it = lists_.find(typeid(T));
    if (it == lists_.end()) return false;
    auto slot = it->second.slots.find(&c);
    return slot != it->second.slots.end() && slot->second != kParked;
  }

 private:
  // The slot of a component that left and may come back.
  static constexpr std::size_t kParked = SIZE_MAX;
  // Parked entries kept at least, before they may be dropped.
  static constexpr std::size_t kParkedAtMost = 256;
  struct KindList {
    std::vector<Component*> items;                            // null where one left; closed up on the next read
    std::unordered_map<const Component*, std::size_t> slots;  // index in items, or kParked
    std::size_t parked = 0;
    bool hasHoles = false;
    bool sorted = true;
  };
  void add(std::type_index kind, Component& c);
  void remove(std::type_index kind, Component& c);
  const std::vector<Component*>& ordered(KindList& list);
  // Removes the holes left by components that left.
  static void compact(KindList& list);
  void sortBySceneOrder(KindList& list);

  World& world_;
  ServiceRegistration registration_;
  std::unordered_map<std::type_index, KindList> lists_;
  std::vector<uint32_t> keyA_, keyB_;  // scene-order keys of a join, reused
};

}  // namespace engine
