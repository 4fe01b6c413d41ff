#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
template <class M>
auto lookup(const M& m, const std::string& k, typename M::mapped_type def) {
  auto it = m.find(k);
  return it == m.end() ? def : it->second;
}
}  // namespace

float Animator::getFloat(const std::string& name) const { return lookup(floats_, name, 0.f); }
int Animator::getInteger(const std::string& name) const { return lookup(ints_, name, 0); }
bool Animator::getBool(const std::string& name) const { return lookup(bools_, name, false); }
bool Animator::isTriggerSet(const std::string& name) const { return lookup(triggers_, name, false); }
int Animator::triggerCount(const std::string& name) const { return lookup(triggerCounts_, name, 0); }

void Animator::dumpExtra(nlohmann::json& out) const {
  nlohmann::json p = nlohmann::json::object();
  for (auto& [k, v] : floats_) p[k] = v;
  for (auto& [k, v] : ints_) p[k] = v;
  for (auto& [k, v] : bools_) p[k] = v;
  for (auto& [k, v] : triggerCounts_) p[k + " (trigger count)"] = v;
  out["parameters"] = p;
}

void Animator::describe(TypeInfo<Animator>& t) { t.name("Animator").field("controller", &Animator::controller); }

}  // namespace engine
