/*
 * Supplies an empty template map, so no screens come from here.
 */
#include "screens/ScreenTemplates.h"

namespace ScreenTemplates {

std::map<UIList, Template> ResultMap() { return {}; }

}  // namespace ScreenTemplates
