/*
 * Gives the word for the alternative a Value holds; the case numbers follow the variant's order of
 * types.
 */
#include "engine/core/Value.h"

namespace engine {

const char* valueKindName(const Value& v) {
  switch (v.index()) {
    case 0:
      return "nothing";
    case 1:
      return "float";
    case 2:
      return "int";
    case 3:
      return "string";
    case 4:
      return "object";
    case 5:
      return "int list";
    default:
      return "bool";
  }
}

}  // namespace engine
