#pragma once
// The speech balloon over a shop object: an icon and a short text (counts, prices). It holds
// what to show; the renderer draws it over its object.
#include <string>

#include "platform/Component.h"

class ShopBalloon : public platform::Component {
  public:
    // The icon by sprite name; empty shows no icon.
    void SetSprite(std::string sp) { _sprite = std::move(sp); }
    void SetText(std::string txt) { _text = std::move(txt); }
    void SetData(std::string sp, std::string txt);

    const std::string& Sprite() const { return _sprite; }
    const std::string& Text() const { return _text; }

  private:
    std::string _sprite;
    std::string _text;
};
