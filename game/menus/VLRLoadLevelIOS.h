#pragma once
#include <string>

#include "game/menus/SceneLinkButton.h"

namespace Velorra {

// VLRLoadLevel with a link per phone platform: `urlNameAnd` is the one opened; `urlNameiOS`
// is kept for content that names the other store.
class VLRLoadLevelIOS : public SceneLinkButton {
 public:
  std::string urlNameAnd;
  std::string urlNameiOS;

  static void describe(engine::TypeInfo<VLRLoadLevelIOS>& t);

 protected:
  const std::string& link() const override { return urlNameAnd; }
};

}  // namespace Velorra
