/*
 * Click asks CanClick first, so a refused click runs neither the shared hook nor the button's
 * listeners.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"

namespace platform::ui {

bool Button::CanClick() const { return interactable && isActiveAndEnabled() && !gameObject()->IsDestroyed(); }

bool Button::Click() {
    if (!CanClick()) return false;
    if (OnAnyClick) OnAnyClick();
    onClick.Invoke();
    return true;
}

}  // namespace platform::ui
