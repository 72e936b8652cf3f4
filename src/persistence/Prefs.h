#pragma once
// The short front end of the object store: Save and DeleteKey flush at once.
#include "framework/KestoUL/Utils/Prefs.h"

class Prefs {
    using Store = KestoUL::Utils::Prefs;

  public:
    template <typename T>
    static void Save(std::string_view name, const T& instance) {
        Store::SetData(name, instance);
        platform::Prefs::Save();
    }
    // The type's default when the key is absent or its text does not read back.
    template <typename T>
    static T Load(std::string_view name) {
        return Store::Load<T>(name).value_or(T{});
    }
    static void DeleteKey(std::string_view name) {
        platform::Prefs::DeleteKey(name);
        platform::Prefs::Save();
    }
    static bool HasKey(std::string_view name) { return platform::Prefs::HasKey(name); }
};
