#pragma once
// Plain objects that exist once per class, kept in one table shared by every subclass and guarded
// by a lock, so the first request may come from any thread.
//
//   class Registry : public Orrin::ORUL::Utils::Singleton { ... };
//   Registry* r = Orrin::ORUL::Utils::Singleton::Instance<Registry>();
//
// Only objects made through Instance<T>() or Create<T>() are registered. A second creation of the
// same class is a defined failure, not an exception: Create<T>() returns null and logs the error
// "already created instance"; the registered instance stays as it was. Registered instances live
// until the program ends.
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace Orrin::ORUL::Utils {

class Singleton {
  public:
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The registered T, created on first use (null for a class without a default constructor that
    // has not been made through Create yet).
    template <typename T>
    static T* Instance() {
        static_assert(std::is_base_of_v<Singleton, T>);
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        auto& table = Table();
        auto it = table.find(typeid(T));
        if (it != table.end()) return static_cast<T*>(it->second.get());
        if constexpr (std::is_default_constructible_v<T>)
            return Register<T>(std::make_unique<T>());
        else
            return nullptr;  // needs arguments: made only through Create<T>(...)
    }

    // Creates and registers T; null (and the error logged) when T already has an instance.
    template <typename T, typename... Args>
    static T* Create(Args&&... args) {
        static_assert(std::is_base_of_v<Singleton, T>);
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        if (Table().count(typeid(T))) {
            ReportDuplicate();
            return nullptr;
        }
        return Register<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }

    template <typename T>
    static bool Exists() {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        return Table().count(typeid(T)) != 0;
    }

  protected:
    Singleton() = default;

  private:
    template <typename T>
    static T* Register(std::unique_ptr<T> obj) {
        T* raw = obj.get();
        // The constructor may itself have asked for T; the first registration stands.
        auto [it, inserted] = Table().try_emplace(typeid(T), std::move(obj));
        if (!inserted) {
            ReportDuplicate();
            return static_cast<T*>(it->second.get());
        }
        return raw;
    }
    static void ReportDuplicate();
    // A recursive lock: a singleton's constructor may ask for another singleton.
    static std::recursive_mutex& Mutex();
    static std::unordered_map<std::type_index, std::unique_ptr<Singleton>>& Table();
};

}  // namespace Orrin::ORUL::Utils
