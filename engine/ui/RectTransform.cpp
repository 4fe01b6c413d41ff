/*
 * Computes a rectangle from its parent's and registers the fields that place it.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

UiRect RectTransform::rectIn(const UiRect& parent) const {
  glm::vec2 lo = parent.min + anchorMin * parent.size;
  glm::vec2 hi = parent.min + anchorMax * parent.size;
  UiRect r;
  // Equal anchors make sizeDelta the whole size; anchors 0 and 1 in a parent 400 wide with a
  // sizeDelta of -20 give 380.
  r.size = (hi - lo) + sizeDelta;
  glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  r.min = pivotAt - r.size * pivot;
  return r;
}

void RectTransform::describe(TypeInfo<RectTransform>& t) {
  t.name("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
