/*
 * Runs a click only while the button is enabled and interactable: the press sound first, then the
 * listeners.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/ui/IClickSound.h"

namespace platform::ui {

bool Button::CanClick() const { return interactable && isActiveAndEnabled() && !gameObject()->IsDestroyed(); }

bool Button::Click() {
    if (!CanClick()) return false;
    IClickSound::Play();
    onClick.Invoke();
    return true;
}

}  // namespace platform::ui
