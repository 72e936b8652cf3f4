#pragma once
// The game's effects by name: maps each SE to its asset file and base volume and forwards to the
// sound service. Everything guarded by IsInitialized stays silent until Init has loaded the
// effect clips; the duplicate-free channel (NotDuplicatePlay) is not guarded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "platform/AudioBackend.h"
#include "platform/Co.h"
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
};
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
    static std::string UniquePath(SE seName);
    static platform::Co FadeOutUnique(platform::Ref<platform::AudioSource> player, float baseVolume);

    static inline platform::Ref<AudioManager> _inst;
    static inline std::map<SE, platform::AudioClipPtr> _loadedAudio;
    static inline std::vector<SE> _playingUniqueSE;
    static inline std::map<SE, int32_t> _DCMaxSEPlayCount = {{SE::BGM, 1}};
    static inline std::map<SE, std::vector<platform::Ref<platform::AudioSource>>> _sePlayers;
    static inline std::map<SE, int32_t> _sePlayCounter;
};
