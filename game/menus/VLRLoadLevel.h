#pragma once
#include <string>

#include "game/menus/SceneLinkButton.h"

namespace Velorra {

// A menu button that loads `levelName`, reloads the active scene or opens `urlName` after a
// real-time delay; `TwiiterUnlockLoadURL` opens the link once per scene visit.
class VLRLoadLevel : public SceneLinkButton {
 public:
  std::string urlName;

  void TwiiterUnlockLoadURL();

  static void describe(engine::TypeInfo<VLRLoadLevel>& t);

 protected:
  const std::string& link() const override { return urlName; }
};

}  // namespace Velorra
