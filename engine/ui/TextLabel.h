#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/text/FontRef.h"

namespace engine {

// The text of a label: a string whose content value is refused when longer than kMaxBytes (a
// label of a megabyte is a mistake, and laying it out would take a long time).
struct LabelText : std::string {
  static constexpr std::size_t kMaxBytes = 10000;
  using std::string::string;
  using std::string::operator=;
  LabelText() = default;
  LabelText(const std::string& text) : std::string(text) {}
  LabelText(std::string&& text) : std::string(std::move(text)) {}
};

template <>
struct FieldCodec<LabelText> {
  static void read(const nlohmann::json& j, LabelText& v, LoadContext& ctx);
  static nlohmann::json write(const LabelText& v) { return static_cast<const std::string&>(v); }
};

// What every text label shares: its text and look. Code that only needs the text (score labels,
// shadows) works on either kind of label through this base.
class TextLabel : public Component {
 public:
  LabelText text;
  // Font size in reference-resolution pixels.
  int fontSize = 32;
  Color color{1.f, 1.f, 1.f, 1.f};
  // Horizontal alignment: 0 left, 1 centre, 2 right; -1 follows the text's direction.
  int alignment = 1;
  // Font family ("sans", "sans-bold").
  FontRef font;

  void dumpExtra(nlohmann::json& out) const override { out["text"] = static_cast<const std::string&>(text); }
};

// The text of the first label on `object`, or MissingContent.
const std::string& labelText(const SceneObject& object);
// Sets the text of the first label on `object`, or raises MissingContent.
void setLabelText(const SceneObject& object, const std::string& text);

}  // namespace engine
