/*
 * Makes a single draw in onFirstFrame and copies the chosen entry to the Image; onCheck reports
 * the setups in which that cannot work.
 */
#include "game/camera_fx/RandomImage.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

void RandomImage::onFirstFrame() {
  // An empty list has no valid index, so this leaves before the draw and before an Image is
  // required.
  if (ImagePic.empty()) return;
  rand = random().range(0, static_cast<int>(ImagePic.size()));
  object().requireComponent<engine::Image>().sprite = ImagePic[static_cast<std::size_t>(rand)];
}

void RandomImage::onCheck(engine::ContentCheck& check) const {
  if (ImagePic.empty()) check.warning(*this, "ImagePic", "is empty: the image stays as it is");
  if (!object().getComponent<engine::Image>()) check.error(*this, "ImagePic", "needs an Image on its own object");
}

void RandomImage::describe(engine::TypeInfo<RandomImage>& t) {
  t.name("RandomImage").field("ImagePic", &RandomImage::ImagePic).state("rand", &RandomImage::rand);
}
