#include "framework/Singleton.h"

#include "platform/Log.h"

namespace Orrin::ORUL::Utils {

void Singleton::ReportDuplicate() { platform::Debug::LogError("already created instance"); }

std::recursive_mutex& Singleton::Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::unordered_map<std::type_index, std::unique_ptr<Singleton>>& Singleton::Table() {
    // Never destroyed: instances may be asked for during static destruction.
    static auto* table = new std::unordered_map<std::type_index, std::unique_ptr<Singleton>>();
    return *table;
}

}  // namespace Orrin::ORUL::Utils
