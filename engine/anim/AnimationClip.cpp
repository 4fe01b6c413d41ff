#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BoundAction.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
const char* const kProperties[] = {"position.x", "position.y", "position.z", "rotation", "scale",
                                   "scale.x",    "scale.y",    "scale.z",    "color.r",  "color.g",
                                   "color.b",    "color.a",    "alpha",      "sprite",   "active"};

bool isKnown(const std::string& p) {
  for (const char* k : kProperties)
    if (p == k) return true;
  return false;
}

float numberAt(const std::vector<AnimationClip::Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().number;
  if (t >= keys.back().time) return keys.back().number;
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationClip::Key& k) { return v < k.time; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  float span = b.time - a.time;
  return span <= 0.f ? b.number : a.number + (b.number - a.number) * (t - a.time) / span;
}

const AnimationClip::Key& stepAt(const std::vector<AnimationClip::Key>& keys, float t) {
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationClip::Key& k) { return v < k.time; });
  return it == keys.begin() ? keys.front() : *(it - 1);
}

Color* colourOf(SceneObject& o) {
  if (auto* s = o.getComponent<SpriteRenderer>()) return &s->color;
  if (auto* i = o.getComponent<Image>()) return &i->color;
  if (auto* t = o.getComponent<TextLabel>()) return &t->color;
  return nullptr;
}
}  // namespace

AnimationClip AnimationClip::fromJson(const nlohmann::json& j, const std::string& name, const std::string& file) {
  auto fail = [&](const std::string& where, const std::string& what) -> ContentError {
    return ContentError(file, "", "clip '" + name + "'", where, what);
  };
  if (!j.is_object()) throw fail("file", "expected an object");
  AnimationClip clip;
  clip.name = name;
  float last = 0.f;
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) throw fail("curves", "expected a list");
    for (std::size_t i = 0; i < j["curves"].size(); ++i) {
      const auto& c = j["curves"][i];
      std::string where = "curves[" + std::to_string(i) + "]";
      if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
        throw fail(where, "expected {path, property, keys}");
      Curve curve;
      curve.path = c.value("path", std::string());
      curve.property = c["property"].get<std::string>();
      if (!isKnown(curve.property)) throw fail(where + ".property", "unknown property '" + curve.property + "'");
      if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        throw fail(where + ".keys", "expected a non-empty list of [time, value]");
      for (std::size_t k = 0; k < c["keys"].size(); ++k) {
        const auto& kj = c["keys"][k];
        std::string kw = where + ".keys[" + std::to_string(k) + "]";
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) throw fail(kw, "expected [time, value]");
        Key key;
        key.time = kj[0].get<float>();
        const auto& v = kj[1];
        if (curve.property == "sprite") {
          if (!v.is_string()) throw fail(kw, "expected a sprite name");
          key.text = v.get<std::string>();
        } else if (curve.property == "active") {
          if (!v.is_boolean()) throw fail(kw, "expected true or false");
          key.flag = v.get<bool>();
        } else {
          if (!v.is_number()) throw fail(kw, "expected a number");
          key.number = v.get<float>();
        }
        last = std::max(last, key.time);
        curve.keys.push_back(key);
      }
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const Key& a, const Key& b) { return a.time < b.time; });
      clip.curves.push_back(std::move(curve));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) throw fail("events", "expected a list");
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
      const auto& e = j["events"][i];
      std::string where = "events[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("operation") ||
          !e["operation"].is_string())
        throw fail(where, "expected {time, operation, argument}");
      Event ev;
      ev.time = e["time"].get<float>();
      ev.operation = e["operation"].get<std::string>();
      try {
        ev.argument = e.contains("argument") ? valueFromJson(e["argument"]) : Value{};
      } catch (const FieldError& err) {
        throw fail(where + ".argument", err.what());
      }
      last = std::max(last, ev.time);
      clip.events.push_back(std::move(ev));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  if (j.contains("length") && !j["length"].is_number()) throw fail("length", "expected a number");
  clip.length = j.contains("length") ? std::max(0.f, j["length"].get<float>()) : last;
  if (j.contains("loop") && !j["loop"].is_boolean()) throw fail("loop", "expected true or false");
  clip.loop = j.value("loop", false);
  return clip;
}

int AnimationClip::sample(SceneObject& root, float time) const {
  float t = std::clamp(time, 0.f, length);
  int missing = 0;
  for (const Curve& c : curves) {
    SceneObject* o = c.path.empty() ? &root : root.find(c.path);
    if (!o) {
      ++missing;
      continue;
    }
    const std::string& p = c.property;
    if (p == "active") {
      bool on = stepAt(c.keys, t).flag;
      if (o->activeSelf() != on) o->setActive(on);
      continue;
    }
    if (p == "sprite") {
      const std::string& s = stepAt(c.keys, t).text;
      if (auto* r = o->getComponent<SpriteRenderer>())
        r->sprite = s;
      else if (auto* i = o->getComponent<Image>())
        i->sprite = s;
      else
        ++missing;
      continue;
    }
    float v = numberAt(c.keys, t);
    if (p.rfind("position.", 0) == 0) {
      glm::vec3 lp = o->localPosition();
      lp[p.back() - 'x'] = v;
      o->setLocalPosition(lp);
    } else if (p == "rotation") {
      glm::vec3 e = o->localEulerAngles();
      e.z = v;
      o->setLocalEulerAngles(e);
    } else if (p == "scale") {
      o->setLocalScale({v, v, v});
    } else if (p.rfind("scale.", 0) == 0) {
      glm::vec3 s = o->localScale();
      s[p.back() - 'x'] = v;
      o->setLocalScale(s);
    } else if (p == "alpha" && o->getComponent<CanvasGroup>()) {
      o->getComponent<CanvasGroup>()->alpha = v;
    } else if (Color* col = colourOf(*o)) {
      char ch = p == "alpha" ? 'a' : p.back();
      (ch == 'r' ? col->r : ch == 'g' ? col->g : ch == 'b' ? col->b : col->a) = v;
    } else {
      ++missing;
    }
  }
  return missing;
}

void AnimationClip::eventsBetween(float from, float to, const std::function<void(const Event&)>& fire) const {
  for (const Event& e : events)
    if (e.time > from && e.time <= to) fire(e);
}

}  // namespace engine
