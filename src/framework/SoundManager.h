#pragma once
// The sound service: one music player that loops, a pool of effect players, one dedicated
// player per "unique" effect path, three clip registries and the music fade-out. Volumes follow
// the application record's percentages (music / 100, effects × factor / 100).
//
// Two things hold every player: an advertisement (PauseSound until UnPauseSound) and the app in
// the background. While either holds, the music, the pool and the unique players that were
// sounding stay paused, and AudioManager starts nothing new; when the last hold ends they go on
// from where they were.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/KestoSingletonComponent.h"
#include "platform/AudioBackend.h"
#include "platform/Ref.h"

class SoundManager : public KestoUL::Behaviour::SingletonComponent<SoundManager> {
  public:
    static constexpr int SE_SOURCE_COUNT = 22;

    // Where a clip is registered: for the whole run, until the next scene change, or as a voice.
    enum class ClipScope { RunLong, Scene, Voice };

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Pauses the music, every pool player and every unique player that is playing; UnPauseSound
    // resumes them (unless the app is in the background, which holds them until it is back).
    void PauseSound();
    void UnPauseSound();
    // An advertisement or the background holds the players.
    bool IsHeld() const { return _held; }

    // Registers a clip under its file name; scene and voice clips are reference counted.
    void AddAudioClip(ClipScope scope, const std::string& fileName, platform::AudioClipPtr clip);
    // Drops one reference of a scene or voice clip (the clip goes with the last one).
    void ReleaseAudioClip(ClipScope scope, const std::string& fileName);
    // Empties the scene registry and its counts; run-long and voice clips stay.
    void UnloadSoundDataAll();
    // The clip from the first registry that has the name (run-long, scene, voice), or none.
    platform::AudioClipPtr GetAudioClip(const std::string& fileName) const;

    // An effect through the pool: a free player, at SoundSEVolume × factor / 100.
    platform::AudioSource* PlaySE(const std::string& fileName, float volumeFactor = 1);
    void StopAllPoolSE();

    // The path's own player (made empty on first use). It plays when it then has a clip.
    void PlayUniqueSE(const std::string& filePath, platform::AudioClipPtr clip, float volume, bool isLoop,
                      float pitch = 1);
    void StopUniqueSE(const std::string& filePath);
    void SetVolumeUniqueSE(const std::string& filePath, float volume);
    platform::AudioSource* UniqueSEPlayer(const std::string& filePath);

    // Fade 0: switches at once. Fade above 0: fades the current music out over that many
    // unscaled seconds, then starts this one.
    void PlayBGM(const std::string& fileName, float fadeTime = 0, bool fromTimeKept = false);
    // Above 0: fades out with no music to follow; otherwise stops at once.
    void StopBGM(float stopTime = 0);
    void PauseBGM();
    void UnPauseBGM();

    int32_t BGMVolumePercent() const;
    int32_t SEVolumePercent() const;
    // Re-reads the volumes (after the settings changed them).
    void ApplyVolumes();

    platform::AudioSource* MusicPlayer() const { return _bgmSource.get(); }
    platform::AudioSource* SEPlayer(int index) const;
    bool IsFadingBGM() const { return bgmStopTime > 0; }
    // The position a music clip had when it was last stopped or replaced, or -1.
    float KeptTime(const std::string& clipName) const;

  private:
    platform::AudioSource* NewPlayer();
    void KeepBGMTime();
    void StartBGM(const std::string& fileName, bool fromTimeKept);
    float BGMVolume() const { return static_cast<float>(BGMVolumePercent()) / 100.0f; }
    // Pauses or resumes everything as the holds now say.
    void ApplyHolds();

    platform::Ref<platform::AudioSource> _bgmSource;
    std::array<platform::Ref<platform::AudioSource>, SE_SOURCE_COUNT> seSource;
    std::array<float, SE_SOURCE_COUNT> seVolume{};
    std::map<std::string, platform::Ref<platform::AudioSource>> uniqueSEList;

    std::map<std::string, platform::AudioClipPtr> _runLongClips, _sceneClips, _voiceClips;
    std::map<std::string, int> refCountList, refCountVoiceList;
    std::map<std::string, float> bgmKeepTimeList;

    float bgmStopTime = 0, bgmStopTimeMax = 0;
    std::string nextBgmName;
    bool playFromKeptTime = false;
    bool _hasNextBgm = false;

    bool _adHold = false, _backgroundHold = false, _held = false;
    std::vector<platform::Ref<platform::AudioSource>> _heldUnique;  // paused by the hold
};
