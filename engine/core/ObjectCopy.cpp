#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Resolves the paths written by the source's reference fields: a path inside the copied tree
// names the matching copy, any other path the live object there.
class CopyContext final : public LoadContext {
 public:
  explicit CopyContext(World& world) : world_(world) {}
  World& world() override { return world_; }
  SceneObject* resolveObject(const std::string& path) override {
    if (auto it = copies.find(path); it != copies.end()) return it->second;
    return world_.findPath(path);
  }
  // The values come from a component that already loaded them.
  std::string assetProblem(AssetKind, const std::string&) override { return {}; }

  std::unordered_map<std::string, SceneObject*> copies;

 private:
  World& world_;
};

struct CopiedPair {
  const Component* source;
  Component* copy;
};

}  // namespace

SceneObject* World::copyObject(const SceneObject& source, SceneObject* parent) {
  CopyContext context(*this);
  std::vector<CopiedPair> pairs;
  // First the objects and components, so references may point anywhere in the copy.
  auto stage = [&](auto& self, const SceneObject& from) -> std::unique_ptr<SceneObject> {
    std::unique_ptr<SceneObject> to = makeObject(from.name);
    to->tag = from.tag;
    to->layer = from.layer;
    to->activeSelf_ = from.activeSelf_;
    to->setLocalPosition(from.localPosition());
    to->setLocalRotation(from.localRotation());
    to->setLocalScale(from.localScale());
    context.copies.emplace(from.path(), to.get());
    for (const auto& c : from.components()) {
      if (c->isDestroyed()) continue;
      Component* copy = to->addComponent(c->type());
      copy->enabled_ = c->enabled_;
      pairs.push_back({c.get(), copy});
    }
    for (const auto& child : from.children())
      if (!child->isDestroyPending()) to->attachChild(self(self, *child));
    return to;
  };
  std::unique_ptr<SceneObject> staged = stage(stage, source);
  for (const CopiedPair& p : pairs)
    for (const FieldInfo& f : p.source->type().fields()) {
      if (f.readOnly || !f.write) continue;
      try {
        f.read(*p.copy, f.write(*p.source), context);
      } catch (const std::exception& e) {
        log.error("copy of '" + source.path() + "': " + p.source->typeName() + "." + f.name + ": " + e.what());
        return nullptr;
      }
    }
  return attach(std::move(staged), parent);
}

}  // namespace engine
