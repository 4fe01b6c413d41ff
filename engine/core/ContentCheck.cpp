/*
 * Walks the staged objects of one content file, lets their components test their content rules and
 * gathers the findings as text lines. run() calls onCheck, which can use the lookups and calls
 * back into error() or warning(). The two lists are not cleared, so a second run() adds to the
 * lines of the first. The roots are plain pointers, so the staged objects must outlive their use
 * here.
 */
#include "engine/core/ContentCheck.h"

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Depth-first in file order; staged content is at most a few thousand objects deep-limited by
// the loader, so recursion depth is bounded by its nesting limit.
void visit(SceneObject* object, const std::function<bool(SceneObject*)>& f) {
  // A false from f skips the children of this object only; its siblings and the other roots are
  // still visited.
  if (!f(object)) return;
  for (const auto& child : object->children()) visit(child.get(), f);
}

}  // namespace

ContentCheck::ContentCheck(std::string file, std::vector<SceneObject*> roots, TemplateLookup templates)
    : file_(std::move(file)), roots_(std::move(roots)), templates_(std::move(templates)) {}

const SceneObject* ContentCheck::templateRoot(const std::string& name) const {
  // A missing lookup is tested first because calling an empty std::function throws
  // std::bad_function_call.
  return templates_ && !name.empty() ? templates_(name) : nullptr;
}

std::vector<SceneObject*> ContentCheck::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* root : roots_)
    visit(root, [&](SceneObject* o) {
      if (o->tag == tag) out.push_back(o);
      return true;
    });
  return out;
}

SceneObject* ContentCheck::findByName(const std::string& name) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : roots_)
    visit(root, [&](SceneObject* o) {
      // The test of found keeps the first match: returning false does not end the walk, so later
      // siblings and roots still get here, and a second object of the same name must not replace
      // the first.
      if (!found && o->name == name) found = o;
      return !found;
    });
  return found;
}

std::string ContentCheck::line(const Component& component, const std::string& field, const std::string& text) const {
  // The ContentError is built for its wording and not thrown.
  return ContentError(file_, objectPathOf(&component.object()), component.typeName(), field, text).what();
}

void ContentCheck::error(const Component& component, const std::string& field, const std::string& text) {
  errors_.push_back(line(component, field, text));
}

void ContentCheck::warning(const Component& component, const std::string& field, const std::string& text) {
  warnings_.push_back(line(component, field, text));
}

void ContentCheck::run() {
  for (SceneObject* root : roots_)
    visit(root, [&](SceneObject* o) {
      for (const auto& c : o->components()) c->onCheck(*this);
      return true;
    });
}

}  // namespace engine
