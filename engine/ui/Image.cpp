/*
 * Registers the image's settings as named fields, so that content can set them.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::describe(TypeInfo<Image>& t) {
  t.name("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
