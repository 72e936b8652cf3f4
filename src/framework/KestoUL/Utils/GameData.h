#pragma once
// A record written through the deferred-save queue: Enqueue() asks for a write at the end of
// the frame; SavePrefs() writes and flushes at once. Subclasses store their values with SetPrefs
// and LoadPrefs under keys of their own.
#include <optional>
#include <string_view>

#include "framework/KestoUL/Utils/Prefs.h"
#include "framework/SaveLoadManager.h"

namespace KestoUL::Utils {

class GameData : public SaveLoadManager::IGameData {
  public:
    ~GameData() override;

    virtual void SetData() = 0;
    virtual void LoadData() = 0;

    // Queued at most once until it is saved.
    void Enqueue();
    void SetSave();
    void Save() override { SetSave(); }
    void SavePrefs();

    bool IsInput() const override { return _isInput; }
    void SetIsInput(bool isInput) override { _isInput = isInput; }

    static void DeletePrefs(std::string_view name) { Prefs::Delete(name); }
    static bool Check(std::string_view name) { return Prefs::Check(name); }

  protected:
    template <typename T>
    static void SetPrefs(std::string_view name, const T& value) {
        Prefs::SetData(name, value);
    }
    template <typename T>
    static std::optional<T> LoadPrefs(std::string_view name) {
        return Prefs::Load<T>(name);
    }

  private:
    bool _isInput = false;
};

}  // namespace KestoUL::Utils
