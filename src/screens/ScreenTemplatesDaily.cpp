/*
 * Supplies the daily set of screen templates, which is empty.
 */
#include "screens/ScreenTemplates.h"

namespace ScreenTemplates {

std::map<UIList, Template> DailyMap() { return {}; }

}  // namespace ScreenTemplates
