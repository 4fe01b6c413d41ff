/*
 * Connects the two kinds of label to scene content: the text is length-checked as it is read, and
 * one template registers the fields both kinds share before each adds its own. The two free
 * functions reach the text through the common base, so either kind serves.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ActiveComponents.h"

namespace engine {

// Decodes into a local and moves it only after the check, so a refused text leaves `v` as it was.
void FieldCodec<LabelText>::read(const nlohmann::json& j, LabelText& v, LoadContext& ctx) {
  std::string text;
  FieldCodec<std::string>::read(j, text, ctx);
  // Counts bytes, not characters: 3333 three-byte characters (9999) pass, 3334 (10002) raise.
  if (text.size() > LabelText::kMaxBytes)
    throw FieldError("a text of " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(LabelText::kMaxBytes) + " a label may hold");
  v = std::move(text);
}

namespace {
template <class T>
void describeLabel(TypeInfo<T>& t) {
  t.field("text", &T::text)
      .field("fontSize", &T::fontSize)
      .field("color", &T::color)
      .field("alignment", &T::alignment)
      .field("font", &T::font);
}
}  // namespace

void Text::describe(TypeInfo<Text>& t) {
  t.name("Text");
  describeLabel(t);
  t.field("wrap", &Text::wrap).field("verticalAlignment", &Text::verticalAlignment);
}

void ScreenText::onActivate() { ActiveComponents::join(*this); }

void ScreenText::onDeactivate() { ActiveComponents::leave(*this); }

void ScreenText::describe(TypeInfo<ScreenText>& t) {
  t.name("ScreenText");
  describeLabel(t);
  t.field("pixelOffset", &ScreenText::pixelOffset);
}

const std::string& labelText(const SceneObject& object) { return object.requireComponent<TextLabel>().text; }

void setLabelText(const SceneObject& object, const std::string& text) {
  object.requireComponent<TextLabel>().text = text;
}

}  // namespace engine
