#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Velorra::Types {

// A start prompt worded for the device: its object's label gets the desktop, phone or console
// text on the first frame; on any other device the label keeps its own text.
class VLRTextByPlatform : public engine::Component {
 public:
  std::string computerText = "CLICK TO START";
  std::string mobileText = "TAP TO START";
  std::string consoleText = "PRESS 'A' TO START";

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<VLRTextByPlatform>& t);
};

}  // namespace Velorra::Types
