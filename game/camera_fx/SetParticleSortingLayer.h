#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Sets the sorting layer its object's particle system draws in, on the first frame.
class SetParticleSortingLayer : public engine::Component {
 public:
  // A sorting layer of project.json.
  std::string sortingLayerName;

  void onFirstFrame() override;
  void onCheck(engine::ContentCheck& check) const override;

  static void describe(engine::TypeInfo<SetParticleSortingLayer>& t);
};
