/*
 * Builds one colour-tagged line and passes it to the platform's debug log, with the colour name
 * inserted as given.
 */
#include "framework/UtilLog.h"

#include <string>

#include "platform/Log.h"

namespace Util {

void Log(std::string_view log, std::string_view Color) {
    std::string line = "<color=";
    line += Color;
    line += ">";
    line += log;
    line += "</color>";
    platform::Debug::Log(line);
}

}  // namespace Util
