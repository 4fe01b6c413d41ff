#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/text/FontRef.h"

namespace engine {

// What every text label shares: its text and look. Code that only needs the text (score labels,
// shadows) works on either kind of label through this base.
class TextLabel : public Component {
 public:
  std::string text;
  // Font size in reference-resolution pixels.
  int fontSize = 32;
  Color color{1.f, 1.f, 1.f, 1.f};
  // Horizontal alignment: 0 left, 1 centre, 2 right; -1 follows the text's direction.
  int alignment = 1;
  // Font family ("sans", "sans-bold").
  FontRef font;

  void dumpExtra(nlohmann::json& out) const override { out["text"] = text; }
};

// The text of the first label on `object`, or MissingContent.
const std::string& labelText(const SceneObject& object);
// Sets the text of the first label on `object`, or raises MissingContent.
void setLabelText(const SceneObject& object, const std::string& text);

}  // namespace engine
