#pragma once
// The object store: whole objects under one key, as the self-describing text of ObjectXml.
// Dictionaries are kept in the binary form (Base64 text). Only Save and Delete flush.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Base64.h"
#include "framework/ObjectXml.h"
#include "platform/Prefs.h"

namespace KestoUL::Utils {

class Prefs {
    template <typename T>
    struct IsMap : std::false_type {};
    template <typename K, typename V, typename C, typename A>
    struct IsMap<std::map<K, V, C, A>> : std::true_type {};

  public:
    template <typename T>
    static std::string UTF8_Serialize(const T& obj) {
        return ObjectXml::Write(obj);
    }
    template <typename T>
    static std::optional<T> UTF8_Deserialize(std::string_view str) {
        T value{};
        if (!ObjectXml::TryRead(str, value)) return std::nullopt;
        return value;
    }
    template <typename T>
    static std::string Binary_Serialize(const T& obj) {
        return Base64::Encode(ObjectXml::Write(obj));
    }
    template <typename T>
    static std::optional<T> Binary_Deserialize(std::string_view str) {
        std::string bytes;
        if (!Base64::TryDecode(str, bytes)) return std::nullopt;
        return UTF8_Deserialize<T>(bytes);
    }

    // Objects, lists and arrays as text; dictionaries in the binary form. No flush.
    template <typename T>
    static void SetData(std::string_view name, const T& instance) {
        if constexpr (IsMap<T>::value) {
            platform::Prefs::SetString(name, Binary_Serialize(instance));
        } else {
            platform::Prefs::SetString(name, UTF8_Serialize(instance));
        }
    }

    // Nothing when the key is absent or its text does not read back.
    template <typename T>
    static std::optional<T> Load(std::string_view name) {
        std::string text;
        if (!platform::Prefs::TryGetString(name, text)) return std::nullopt;
        if constexpr (IsMap<T>::value) {
            return Binary_Deserialize<T>(text);
        } else {
            return UTF8_Deserialize<T>(text);
        }
    }

    // A list: an absent or unreadable entry gives a new empty list. The result is also stored
    // into `collection`.
    template <typename T>
    static std::vector<T> Load(std::string_view name, std::vector<T>& collection) {
        collection = Load<std::vector<T>>(name).value_or(std::vector<T>{});
        return collection;
    }

    // An array: nothing when absent or unreadable.
    template <typename T>
    static std::optional<std::vector<T>> LoadArray(std::string_view name) {
        return Load<std::vector<T>>(name);
    }

    // A dictionary: an absent or unreadable entry gives a new empty one, also stored into
    // `collection`.
    template <typename K, typename V>
    static std::map<K, V> Load(std::string_view name, std::map<K, V>& collection) {
        collection = Load<std::map<K, V>>(name).value_or(std::map<K, V>{});
        return collection;
    }

    static void Save() { platform::Prefs::Save(); }
    static void Delete(std::string_view name) {
        if (!platform::Prefs::HasKey(name)) return;
        platform::Prefs::DeleteKey(name);
        platform::Prefs::Save();
    }
    static bool Check(std::string_view name) { return platform::Prefs::HasKey(name); }
};

}  // namespace KestoUL::Utils
