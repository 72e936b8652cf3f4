/*
 * Tests a template before calling it, because invoking an empty std::function throws; role only
 * labels the log line.
 */
#include "persistence/AssetContainer.h"

#include <string>

#include "platform/Log.h"

platform::GameObject* AssetContainer::Create(const Template& t, platform::Transform* parent, const char* role) {
    if (!t) {
        platform::Debug::LogError(std::string("No template for ") + role);
        return nullptr;
    }
    return t(parent);
}
