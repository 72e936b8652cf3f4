/*
 * Gives callers the object store's operations as static calls and holds no state here, so what is
 * staged or read belongs to the store. The arguments pick the overload: a name alone yields an
 * optional, while a vector or map is handed on by reference.
 */
#pragma once
// Forwards to the object store. Save only stages the value, like SetData: it does not flush.
#include "framework/KestoUL/Utils/Prefs.h"

class KestoPrefsUtil {
    using Store = KestoUL::Utils::Prefs;

  public:
    template <typename T>
    static void Save(std::string_view name, const T& instance) {
        Store::SetData(name, instance);
    }
    template <typename T>
    static std::optional<T> Load(std::string_view name) {
        return Store::Load<T>(name);
    }
    // T is deduced from the vector; no explicit template argument is needed.
    template <typename T>
    static std::vector<T> Load(std::string_view name, std::vector<T>& collection) {
        return Store::Load(name, collection);
    }
    template <typename T>
    static std::optional<std::vector<T>> LoadArray(std::string_view name) {
        return Store::LoadArray<T>(name);
    }
    template <typename K, typename V>
    static std::map<K, V> Load(std::string_view name, std::map<K, V>& collection) {
        return Store::Load(name, collection);
    }
    static void Delete(std::string_view name) { Store::Delete(name); }
    static bool Check(std::string_view name) { return Store::Check(name); }
};
