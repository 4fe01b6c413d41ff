/*
 * Adds to the shared link button a press handler that a flag limits to one link opening.
 */
#include "game/menus/VLRLoadLevel.h"

namespace Velorra {

void VLRLoadLevel::TwiiterUnlockLoadURL() {
  click();
  // Once the flag is down a press skips startLink but still runs click and playClick.
  if (Twitterboolonetimebutton) {
    startLink();
    Twitterboolonetimebutton = false;
  }
  playClick();
}

void VLRLoadLevel::describe(engine::TypeInfo<VLRLoadLevel>& t) {
  t.name("VLRLoadLevel", "Velorra").field("urlName", &VLRLoadLevel::urlName);
  describeCommon(t);
  t.op("TwiiterUnlockLoadURL", &VLRLoadLevel::TwiiterUnlockLoadURL);
}

}  // namespace Velorra
