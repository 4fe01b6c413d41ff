/*
 * Picks one of three texts by the platform service's kind and writes it once, so a text field
 * changed after the first frame is not shown.
 */
#include "game/menus/VLRTextByPlatform.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/TextLabel.h"

namespace Velorra::Types {

void VLRTextByPlatform::onFirstFrame() {
  const engine::Platform* platform = world().service<engine::Platform>();
  // Without a platform service the label is left alone, just as for Other.
  if (!platform) return;
  switch (platform->kind) {
    case engine::PlatformKind::Desktop:
      engine::setLabelText(object(), computerText);
      break;
    case engine::PlatformKind::Phone:
      engine::setLabelText(object(), mobileText);
      break;
    case engine::PlatformKind::Console:
      engine::setLabelText(object(), consoleText);
      break;
    // Other is listed instead of a default, which lets a compiler warn when a new kind has no
    // case.
    case engine::PlatformKind::Other:
      break;
  }
}

void VLRTextByPlatform::describe(engine::TypeInfo<VLRTextByPlatform>& t) {
  t.name("VLRTextByPlatform", "Velorra.Types")
      .field("computerText", &VLRTextByPlatform::computerText)
      .field("mobileText", &VLRTextByPlatform::mobileText)
      .field("consoleText", &VLRTextByPlatform::consoleText);
}

}  // namespace Velorra::Types
