#pragma once
// The one-line toast: an overlay with a background panel and a text that shows a message, holds
// it, fades it out and hides. It times itself on the unscaled clock, so it runs while an ad holds
// the game clock at a time scale of 0.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

class SystemMessage : public platform::Component {
  public:
    // What the renderer draws: the panel's and the text's alpha, and the text.
    struct Graphic {
        float alpha = 1;
    };
    struct Text {
        std::string text;
        float alpha = 1;
    };

    static SystemMessage* Inst() { return _inst.get(); }

    // Keeps the timings for later messages; shows the message on the overlay, if there is one,
    // and returns its text element (null without an overlay).
    static Text* Start(const std::string& message, float dispTime, float fadeOutTime, float bgFadeMaxAlpha);

    static float CubicOut(float x);

    // The overlay shown and hidden as a whole; a child made at creation unless set.
    platform::Ref<platform::GameObject> Root;

    void Set(const std::string& message);
    bool IsShown() const;
    float Visibility() const { return _visibility; }
    const Graphic& Background() const { return _bg; }
    const Text& Label() const { return _text; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    static inline float _dispTime = 2;
    static inline float _fadeOutTime = 1;
    static inline float _bgFadeMaxAlpha = 1;

  private:
    void SetVisibility(float v);

    Graphic _bg;
    Text _text;
    float _visibility = 0;
    float _elapsedTime = 0;
    bool _everEnabled = false;
    static inline platform::Ref<SystemMessage> _inst;
};
