#pragma once
// The screen registry over any key enumeration: opens a screen from its template on request,
// keeps at most one open instance per key, and destroys it on request.
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "screens/UIBase.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

using Template = std::function<platform::GameObject*(platform::Transform* parent)>;

template <typename T>
class UIManagerBase : public platform::Component {
  public:
    platform::Ref<platform::Transform> _Stage;  // default parent of new screens
    std::vector<T> _cashe;                      // open keys, in opening order
    std::map<T, Template> UIPrefabList;
    std::map<T, platform::Ref<platform::GameObject>> UIInst;

    // The open screen of key, else a fresh copy of its template; null when the key has no
    // template (nothing is opened then).
    platform::GameObject* setUI(T key, platform::Transform* parent = nullptr) {
        if (platform::GameObject* open = GetInstance(key)) return open;
        auto it = UIPrefabList.find(key);
        if (it == UIPrefabList.end() || !it->second) return nullptr;
        if (!parent) parent = _Stage.get();
        platform::GameObject* obj = it->second(parent);
        if (!obj) return nullptr;
        _cashe.push_back(key);
        UIInst[key] = platform::Ref<platform::GameObject>(obj);
        return obj;
    }
    template <typename C>
    C* setUI(T key, platform::Transform* parent = nullptr) {
        platform::GameObject* obj = setUI(key, parent);
        return obj ? obj->GetComponent<C>() : nullptr;
    }

    void removeUI(T key) {
        auto it = UIInst.find(key);
        if (it == UIInst.end()) return;
        platform::Ref<platform::GameObject> obj = it->second;
        Forget(key);
        if (!obj) return;
        if (UIBase* ui = obj->GetComponent<UIBase>(); ui && ui->OnClose) {
            auto onClose = ui->OnClose;  // the handler may reopen or remove screens
            onClose();
        }
        if (obj) platform::Destroy(obj.get());
    }

    void RemoveAllwindow() {
        const std::vector<T> keys = _cashe;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) removeUI(*it);
    }

    // Null when not open (a screen destroyed behind the registry's back counts as closed).
    platform::GameObject* GetInstance(T key) {
        auto it = UIInst.find(key);
        if (it == UIInst.end()) return nullptr;
        if (platform::GameObject* obj = it->second.get(); obj && !obj->IsDestroyed()) return obj;
        Forget(key);
        return nullptr;
    }
    template <typename C>
    C* GetInstance(T key) {
        platform::GameObject* obj = GetInstance(key);
        return obj ? obj->GetComponent<C>() : nullptr;
    }
    bool CheckInstance(T key) { return GetInstance(key) != nullptr; }
    Template GetPrefab(T key) const {
        auto it = UIPrefabList.find(key);
        return it == UIPrefabList.end() ? Template{} : it->second;
    }

  private:
    void Forget(T key) {
        UIInst.erase(key);
        if (auto c = std::find(_cashe.begin(), _cashe.end(), key); c != _cashe.end()) _cashe.erase(c);
    }
};
