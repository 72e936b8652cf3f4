#pragma once
// The record store as a base of each record: `struct User::Data : User::DataUtil<User::Data>`.
// The record supplies `TypeName` (its key prefix, e.g. "User+Data") and `Fields()`, its stored
// fields in declaration order, and may supply `ClampLoaded()`, run after every read. Each record
// class has its own loaded flag.
#include <string_view>

#include "persistence/RecordStore.h"
#include "persistence/User.h"
#include "platform/Prefs.h"

template <typename T>
struct User::DataUtil {
    // This record has been read from the store in this process.
    static inline bool isDataLoaded = false;

    static void StaticLoad(std::string_view additionalSurfix = {}) {
        if (isDataLoaded) return;
        RecordStore::Load(T::TypeName, additionalSurfix, T::Fields());
        // A record with numbers that have a meaningful range brings them into it here.
        if constexpr (requires { T::ClampLoaded(); }) T::ClampLoaded();
        isDataLoaded = true;
    }

    static void StaticSetData(std::string_view additionalSurfix = {}) {
        RecordStore::SetData(T::TypeName, additionalSurfix, T::Fields());
    }

    // A record that was never loaded is never written, so defaults cannot overwrite progress.
    static void StaticSave(std::string_view additionalSurfix = {}) {
        if (!isDataLoaded) return;
        StaticSetData(additionalSurfix);
        platform::Prefs::Save();
    }
};
