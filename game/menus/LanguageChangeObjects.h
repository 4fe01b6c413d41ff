#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

// The Arabic/English switch: stores "Language" (1 Arabic, 2 English), switches the chosen
// language's objects on and the other's off. The stored choice is applied again on the
// component's first frame, so every scene and every launch shows the language last chosen.
class LanguageChangeObjects : public engine::Component {
 public:
  static constexpr int kArabic = 1;
  static constexpr int kEnglish = 2;

  std::vector<engine::Ref<engine::SceneObject>> ArabicObject;
  std::vector<engine::Ref<engine::SceneObject>> EnglishObject;

  void onFirstFrame() override;
  void Arabic();
  void English();

  static void describe(engine::TypeInfo<LanguageChangeObjects>& t);

 private:
  void show(int language);
};
