/*
 * Looks up the RectTransform on each call; canvases skip graphics without one.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

}  // namespace platform::ui
