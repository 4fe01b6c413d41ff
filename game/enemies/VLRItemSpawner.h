#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeInfo.h"

namespace Velorra {

// Places one copy of a template at its position on its first frame, as a top-level object, so
// one template edited once appears in every section that places it.
class VLRItemSpawner : public engine::Component {
 public:
  engine::TemplateRef itemToSpawn;

  void onFirstFrame() override;

  static void describe(engine::TypeInfo<VLRItemSpawner>& t);
};

}  // namespace Velorra
