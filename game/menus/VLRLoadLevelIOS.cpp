/*
 * Only registers the two links for content, next to what describeCommon adds; the button logic is
 * inherited.
 */
#include "game/menus/VLRLoadLevelIOS.h"

namespace Velorra {

void VLRLoadLevelIOS::describe(engine::TypeInfo<VLRLoadLevelIOS>& t) {
  t.name("VLRLoadLevelIOS", "Velorra")
      .field("urlNameAnd", &VLRLoadLevelIOS::urlNameAnd)
      .field("urlNameiOS", &VLRLoadLevelIOS::urlNameiOS);
  describeCommon(t);
}

}  // namespace Velorra
