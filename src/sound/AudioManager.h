#pragma once
// The game's effects by name: maps each SE to its asset file and base volume and forwards to the
// sound service. Everything guarded by IsInitialized stays silent until Init has loaded the
// effect clips (the boot does that with the synthesised clips of SoundEffects); the
// duplicate-free channel (NotDuplicatePlay) is not guarded.
//
// Each effect may have a rule (Rules): effects that come faster than its interval are dropped,
// so a quick streak stays a run of ticks rather than a buzz, and an effect that climbs goes up a
// step of a scale with each play of a streak (the banknote tick), back to the bottom after a
// pause. Nothing starts while the sound service holds its players (an advertisement, the app in
// the background).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "platform/AudioBackend.h"
#include "platform/Co.h"
#include "platform/EnumTable.h"
#include "platform/Ref.h"

enum class SE : int32_t {
    Null = 0,
    BGM = 1,
    BtnPush = 2,
    Coin = 3,
    Doron = 4,
    Footsteps = 5,
    FootstepsHeavy = 6,
    Flying = 7,
    SeaArea = 8,
    TallGrassArea = 9,
    BreakRock = 10,
    GetDiamond = 11,
    Cheers = 12,
    Cracker = 13,
    RewardGauge = 14,
    RewardGaugeLoop = 15,
    UpgradeLv = 16,
    ShapeRoulette = 17,
    // The shop's own.
    Sale = 18,     // a sale at the register
    PayCoin = 19,  // a coin paid into a release floor
    Unlock = 20,   // a facility opens
    ItemGet = 21,  // the avatar picks an item up
    ItemPut = 22,  // the avatar hands an item on
    EggLaid = 23,  // a converter lays an egg
};
inline constexpr auto SENames = platform::EnumNames<SE>({
    {SE::Null, "Null"},
    {SE::BGM, "BGM"},
    {SE::BtnPush, "BtnPush"},
    {SE::Coin, "Coin"},
    {SE::Doron, "Doron"},
    {SE::Footsteps, "Footsteps"},
    {SE::FootstepsHeavy, "FootstepsHeavy"},
    {SE::Flying, "Flying"},
    {SE::SeaArea, "SeaArea"},
    {SE::TallGrassArea, "TallGrassArea"},
    {SE::BreakRock, "BreakRock"},
    {SE::GetDiamond, "GetDiamond"},
    {SE::Cheers, "Cheers"},
    {SE::Cracker, "Cracker"},
    {SE::RewardGauge, "RewardGauge"},
    {SE::RewardGaugeLoop, "RewardGaugeLoop"},
    {SE::UpgradeLv, "UpgradeLv"},
    {SE::ShapeRoulette, "ShapeRoulette"},
    {SE::Sale, "Sale"},
    {SE::PayCoin, "PayCoin"},
    {SE::Unlock, "Unlock"},
    {SE::ItemGet, "ItemGet"},
    {SE::ItemPut, "ItemPut"},
    {SE::EggLaid, "EggLaid"},
});
const char* ToString(SE se);

class AudioManager : public KestoUL::Behaviour::ComponentBase {
  public:
    static AudioManager* Inst() { return _inst.get(); }

    static inline std::string SEPath = "Sound/SE/";
    static inline std::string BGMPath = "Sound/BGM/";
    static inline bool IsActiveSE = true;
    static inline bool IsActiveBGM = true;
    static inline int32_t loadedNumer = 0;
    static inline int32_t loadedDenom = 0;
    static bool IsInitialized() { return loadedDenom != 0 && loadedNumer == loadedDenom; }

    static const std::map<SE, std::string>& SENameList();
    static const std::map<SE, float>& SEVolumeList();
    static inline std::map<SE, std::string> BGMNameList;
    static inline std::map<SE, float> BGMVolumeList;
    // The base volume of an effect: its listed one, else 1.
    static float BaseVolume(SE se);

    struct Rule {
        float minInterval = 0;  // seconds of the unscaled clock between two plays; faster ones are dropped
        float streakGap = 0;    // plays closer than this climb one step (0: never climbs)
    };
    static const std::map<SE, Rule>& Rules();
    // The pitch of each step of a climbing streak: a major pentatonic scale over an octave and a half.
    static float StreakPitch(int step);
    // The step the effect's next play would take (0 outside a streak; tests).
    static int StreakStep(SE se) { return _streakStep.count(se) ? _streakStep.at(se) : 0; }

    static void PlaySE(SE seName);
    static void PlayUniqueSE(SE seName, bool isLoop);
    static void StopSE(SE seName) { StopUniqueSE(seName); }
    // Fades the effect's unique player out in five steps 0.02 s apart (it is not stopped).
    static void StopUniqueSE(SE seName);
    static void SetVolumeUniqueSE(SE seName, float volume);
    static void StopAllSE();
    static void PlayBGM(SE seName);
    static void PauseBGM();
    static void ResumeBGM();
    static void StopBGM(float stopTime);
    static void StopAll(float stopTime);
    // Plays the effect on its own small pool, round-robin; returns the player used.
    static platform::AudioSource* NotDuplicatePlay(SE seName);
    static void StopAllNotDuplicatePlay();
    static std::string CreateSEPath(SE seName);

    // Waits for the sound service, then loads each listed effect from its registries.
    static platform::Co Init(std::vector<SE> effects);

    // The duplicate-free pool of an effect (tests, diagnostics).
    static size_t PoolSize(SE seName);
    static const std::vector<SE>& PlayingUniqueSE() { return _playingUniqueSE; }

    // Forgets every static state (a new run; tests).
    static void ResetState();

    void Awake() override;
    void OnDestroy() override;

  private:
    // Built in a kept text (every banknote plays an effect): valid until the next call.
    static const std::string& UniquePath(SE seName);
    static platform::Co FadeOutUnique(platform::Ref<platform::AudioSource> player, float baseVolume);

    static inline platform::Ref<AudioManager> _inst;
    static inline std::map<SE, platform::AudioClipPtr> _loadedAudio;
    static inline std::vector<SE> _playingUniqueSE;
    static inline std::map<SE, int32_t> _DCMaxSEPlayCount = {{SE::BGM, 1}};
    static inline std::map<SE, std::vector<platform::Ref<platform::AudioSource>>> _sePlayers;
    static inline std::map<SE, int32_t> _sePlayCounter;
    // When each effect last played (unscaled seconds) and the step of its streak.
    static inline std::map<SE, double> _lastPlayed;
    static inline std::map<SE, int> _streakStep;
};
