#pragma once
#include <string>

#include "engine/core/Record.h"

namespace Velorra::Types {

// One message a VLRItem sends when it is picked up.
struct TouchFunction {
  // The operation called by message; empty sends nothing.
  std::string functionName = "ChangeScore";
  // "TouchTarget": the touching object (with the item as argument); any other non-empty tag:
  // the first active object with that tag (with functionParameter); empty sends nothing.
  std::string targetTag = "GameController";
  float functionParameter = 0.f;

  static void describe(engine::RecordInfo<TouchFunction>& r) {
    r.field("functionName", &TouchFunction::functionName)
        .field("targetTag", &TouchFunction::targetTag)
        .field("functionParameter", &TouchFunction::functionParameter);
  }
};

}  // namespace Velorra::Types
