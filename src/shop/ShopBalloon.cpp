/*
 * Replaces icon and text together; an empty string overwrites the old value too.
 */
#include "shop/ShopBalloon.h"

void ShopBalloon::SetData(std::string sp, std::string txt) {
    SetSprite(std::move(sp));
    SetText(std::move(txt));
}
