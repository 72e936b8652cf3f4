#pragma once
// The scene's effect layers and one-line calls for transient visuals. The world layer is an
// unrotated, unscaled scene-level node that world effects and flying shop items hang under, so
// that their world placement is their local one. Effects are fire-and-forget.
#include <string>
#include <unordered_map>
#include <vector>

#include "effects/EffData.h"
#include "effects/EffectText.h"
#include "effects/FadeImage.h"
#include "effects/FlyText.h"
#include "persistence/AssetContainer.h"
#include "platform/Co.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {
class GameObject;
}

class EffectManager : public platform::Component {
  public:
    class Fade;

    // Set when the object is created; cleared when that object goes.
    static inline EffectManager* Inst = nullptr;

    // Scene tunables. An empty layer means the scene root level.
    platform::Ref<platform::Transform> EffectStage;        // world effects, flying items
    platform::Ref<platform::Transform> EffectStage2D;      // in front of the screens
    platform::Ref<platform::Transform> EffectStage2DBack;  // behind the screens' content
    Template FlyTxt;
    // Fly-text templates by id; an id without one falls back to FlyTxt, then to a plain object.
    std::vector<Template> FlyTxtList;
    Template TmpText;
    Template TmpBalloon;
    std::vector<Template> EmojiEffList;

    // Kept for whoever wants to place them later; nothing drains it.
    std::vector<EffData> QueueEffList;

    void Awake() override;
    void OnDestroy() override;

    // A copy of the template under the world layer at worldPos, destroyed destroyTime seconds
    // later when that is above 0. Null when the template is not set (for every SetEffect*).
    platform::GameObject* SetEffect(const Template& eff, platform::Vector3 worldPos, float destroyTime = 1);
    // The same under the front screen layer at a local position.
    platform::GameObject* SetEffect2D(const Template& eff, platform::Vector3 localPos, float destroyTime = 1);
    // The same under any parent, at a local position or at its origin.
    platform::GameObject* SetEffect2D(const Template& eff, platform::Transform* parent,
                                      platform::Vector3 canvasPos, float destroyTime = 1);
    platform::GameObject* SetEffect2D(const Template& eff, platform::Transform* parent,
                                      float destroyTime = 1);

    void QueueEffect(EffData data);
    // Places one effect at once on the layer it names.
    platform::GameObject* SetQueueEffect(const EffData& data);

    // Fly text `id` under the back screen layer at startPos, rising for destroyTime seconds and
    // destroyed then when destroyTime is above 0 (it rises over 1 s and stays otherwise).
    platform::GameObject* CreateFlyText(std::string text, platform::Vector3 startPos, int id,
                                        float destroyTime);

    // The text of `id`, made bold from TmpText under the front screen layer on first use (and again
    // if it has gone meanwhile); sets its text.
    EffectText* SetTmpText(std::string text, int id);
    // Destroys the text of `id` after `time` seconds and forgets the id; nothing when there is none.
    void DestroyTutorialText(int id, float time);
    // The live text of `id`, or null.
    EffectText* TmpTextOf(int id) const;

  private:
    std::unordered_map<int, platform::Ref<EffectText>> _tmpTexts;
};

// A full-screen fade on the back screen layer, tweened by the scene's EffectManager.
class EffectManager::Fade {
  public:
    // Creates the image from its template (a plain one when unset), transparent until In.
    Fade(const Template& image, platform::Color color);

    // Transparent to the colour (alpha = color.a × r) over `time` seconds, r linear.
    void In(float time);
    // The colour to transparent (alpha = (1 − r) × color.a).
    void Out(float time);

    FadeImage* Image() const { return _fade.get(); }

  private:
    void Run(bool fadeIn, float time);
    static platform::Co Tween(platform::Ref<FadeImage> image, platform::Color color, bool fadeIn, float time);

    platform::Ref<FadeImage> _fade;
    platform::Ref<EffectManager> _mono;
    platform::Color _color;
    platform::Coroutine _run;
};
