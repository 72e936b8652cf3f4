/*
 * Converts screen keys to names and back through the shared UIListNames table.
 */
#include "screens/UIList.h"

const char* ToString(UIList key) { return platform::NameOf(UIListNames, key, "?"); }

bool ParseUIList(const std::string& name, UIList& out) {
    return platform::TryParseName(UIListNames, name, out);
}
