#include "engine/render/ActiveComponents.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

constexpr uint32_t kNotFound = UINT32_MAX;

// Positions of objects among their siblings, each sibling list indexed once per sort.
class SiblingIndex {
 public:
  explicit SiblingIndex(const World& world) : world_(world) {}
  uint32_t operator()(const SceneObject& o) {
    const auto& siblings = o.parent() ? o.parent()->children() : world_.roots();
    auto [it, isNew] = index_.try_emplace(&siblings);
    if (isNew)
      for (std::size_t i = 0; i < siblings.size(); ++i) it->second.emplace(siblings[i].get(), uint32_t(i));
    auto found = it->second.find(&o);
    return found == it->second.end() ? kNotFound : found->second;
  }

 private:
  const World& world_;
  std::unordered_map<const void*, std::unordered_map<const SceneObject*, uint32_t>> index_;
};

// The position of an object that is one of the last few of its siblings (new objects are
// added at the end), else kNotFound; bounded, so a join never scans a long sibling list.
class RecentSiblingIndex {
 public:
  explicit RecentSiblingIndex(const World& world) : world_(world) {}
  uint32_t operator()(const SceneObject& o) const {
    const auto& siblings = o.parent() ? o.parent()->children() : world_.roots();
    const std::size_t n = siblings.size();
    for (std::size_t back = 0; back < std::min<std::size_t>(n, 32); ++back)
      if (siblings[n - 1 - back].get() == &o) return uint32_t(n - 1 - back);
    return kNotFound;
  }

 private:
  const World& world_;
};

// The place of `c` in a walk of the hierarchy, compared lexicographically: child positions
// count from 1 so that an object's own components (0, then their index) come before its
// children. Empty when `indexOf` does not know a position.
template <class IndexOf>
void sceneOrderKey(const Component& c, IndexOf&& indexOf, std::vector<uint32_t>& key) {
  key.clear();
  const SceneObject& o = c.object();
  const auto& components = o.components();
  uint32_t slot = kNotFound;
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i].get() == &c) slot = uint32_t(i);
  key.push_back(slot);
  key.push_back(0);
  for (const SceneObject* at = &o; at; at = at->parent()) {
    uint32_t i = indexOf(*at);
    if (i == kNotFound) {
      key.clear();
      return;
    }
    key.push_back(i + 1);
  }
  std::reverse(key.begin(), key.end());
}

// True when `c` comes after `last` in scene order, as far as a bounded look can tell. The keys
// are built in the caller's buffers, so a join allocates nothing once they have grown.
bool comesAfter(const Component& c, const Component& last, const World& world, std::vector<uint32_t>& a,
                std::vector<uint32_t>& b) {
  RecentSiblingIndex recent(world);
  sceneOrderKey(c, recent, a);
  sceneOrderKey(last, recent, b);
  return !a.empty() && !b.empty() && b < a;
}

}  // namespace

ActiveComponents::ActiveComponents(World& world) : world_(world) {
  registration_ = world_.provide<ActiveComponents>(*this);
}

ActiveComponents::~ActiveComponents() = default;

void ActiveComponents::add(std::type_index kind, Component& c) {
  KindList& list = lists_[kind];
  auto [slot, isNew] = list.slots.try_emplace(&c, kParked);
  if (slot->second != kParked) return;
  if (!isNew) --list.parked;
  // Most joins are new objects at the end of the scene: then the list stays sorted.
  if (list.sorted) {
    auto last = std::find_if(list.items.rbegin(), list.items.rend(), [](const Component* x) { return x; });
    list.sorted = last == list.items.rend() || comesAfter(c, **last, world_, keyA_, keyB_);
  }
  // Close the holes rather than grow the list (no reader may have come by to do it).
  if (list.hasHoles && list.items.size() == list.items.capacity()) compact(list);
  slot->second = list.items.size();
  list.items.push_back(&c);
}

void ActiveComponents::compact(KindList& list) {
  std::erase(list.items, nullptr);
  list.hasHoles = false;
  for (std::size_t i = 0; i < list.items.size(); ++i) list.slots.find(list.items[i])->second = i;
}

void ActiveComponents::remove(std::type_index kind, Component& c) {
  auto it = lists_.find(kind);
  if (it == lists_.end()) return;
  KindList& list = it->second;
  auto slot = list.slots.find(&c);
  if (slot == list.slots.end() || slot->second == kParked) return;
  // Leaving keeps the order of the others, so it needs no sort.
  list.items[slot->second] = nullptr;
  list.hasHoles = true;
  // A component switched off is likely to come back (pooled objects): its entry stays, so
  // joining again allocates nothing. Entries of components that are going are dropped, and the
  // parked ones once they outnumber the listed ones (say, after a scene load).
  if (c.isDestroyed() || c.object().isDestroyPending() || c.object().isDestroyed()) {
    list.slots.erase(slot);
    return;
  }
  slot->second = kParked;
  if (++list.parked > kParkedAtMost && list.parked > list.slots.size() - list.parked) {
    std::erase_if(list.slots, [](const auto& entry) { return entry.second == kParked; });
    list.parked = 0;
  }
}

const std::vector<Component*>& ActiveComponents::ordered(KindList& list) {
  if (list.hasHoles) compact(list);
  if (!list.sorted) sortBySceneOrder(list);
  return list.items;
}

void ActiveComponents::sortBySceneOrder(KindList& list) {
  SiblingIndex siblings(world_);
  std::vector<std::pair<std::vector<uint32_t>, Component*>> keyed;
  keyed.reserve(list.items.size());
  for (Component* c : list.items) {
    std::vector<uint32_t> key;
    sceneOrderKey(*c, siblings, key);
    if (key.empty()) key.push_back(kNotFound);  // not in the hierarchy: last
    keyed.emplace_back(std::move(key), c);
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    list.items[i] = keyed[i].second;
    list.slots.find(keyed[i].second)->second = i;
  }
  list.sorted = true;
}

}  // namespace engine
