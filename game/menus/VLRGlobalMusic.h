#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Keeps the music object alive across scene loads, so the music plays on from the menu into
// the game. A music object that arrives with a scene gives way to the one that survived; of
// two in one scene, the first stays.
class VLRGlobalMusic : public engine::Component {
 public:
  std::string musicTag = "Music";

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(engine::TypeInfo<VLRGlobalMusic>& t);
};

}  // namespace Velorra
