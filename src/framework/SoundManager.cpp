/*
 * Plays music on one looping player, pooled effects on a fixed set of players, and path-keyed
 * effects on players made when first asked for. Clips go into registries first, and the music and
 * pooled effects look theirs up by name at the moment they start. A faded music change is only
 * recorded by PlayBGM; Update lowers the volume frame by frame and then hands over to StartBGM.
 * Advertisement and background pauses meet in ApplyHolds, which acts on the combined state.
 */
#include "framework/SoundManager.h"

#include "framework/KestoAppData.h"
#include "framework/KestoCommon.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using platform::AudioClipPtr;
using platform::AudioSource;

void SoundManager::Awake() {
    // An instance that fails this check gets no players, which is why other methods test the
    // players for null.
    if (!CheckInstance()) return;
    _bgmSource = NewPlayer();
    _bgmSource->loop = true;
    for (int i = 0; i < SE_SOURCE_COUNT; ++i) {
        seSource[i] = NewPlayer();
        seVolume[i] = 1;
    }
}

AudioSource* SoundManager::NewPlayer() { return gameObject()->AddComponent<AudioSource>(); }

int32_t SoundManager::BGMVolumePercent() const {
    // Without the common object there is no record to read, so the default percentage stands in.
    if (KestoCommon* c = KestoCommon::Inst()) return c->AppData.SoundBGMVolume;
    return KestoAppData::BGM_VOLUME_DEFAULT;
}

int32_t SoundManager::SEVolumePercent() const {
    if (KestoCommon* c = KestoCommon::Inst()) return c->AppData.SoundSEVolume;
    return KestoAppData::SE_VOLUME_DEFAULT;
}

void SoundManager::ApplyVolumes() {
    // During a fade Update sets the music volume each frame from the current percentage, so
    // writing the full volume here would make the music jump up in mid-fade.
    if (_bgmSource && !IsFadingBGM()) _bgmSource->SetVolume(BGMVolume());
    for (int i = 0; i < SE_SOURCE_COUNT; ++i)
        if (seSource[i]) seSource[i]->SetVolume(static_cast<float>(SEVolumePercent()) * seVolume[i] / 100.0f);
}

AudioSource* SoundManager::SEPlayer(int index) const {
    return index >= 0 && index < SE_SOURCE_COUNT ? seSource[index].get() : nullptr;
}

void SoundManager::PauseSound() {
    // The two holds keep separate flags, so an advertisement that ends while the app is in the
    // background does not resume the sound.
    _adHold = true;
    ApplyHolds();
}

void SoundManager::UnPauseSound() {
    _adHold = false;
    ApplyHolds();
}

void SoundManager::OnApplicationPause(bool paused) {
    if (Inst() != this) return;
    _backgroundHold = paused;
    ApplyHolds();
}

void SoundManager::ApplyHolds() {
    const bool held = _adHold || _backgroundHold;
    // Work is done only when the combined state changes. If a second hold ran the pause branch
    // again, the unique players would already be paused, _heldUnique would be rebuilt empty and
    // they would stay silent afterwards.
    if (held == _held) return;
    _held = held;
    if (held) {
        if (_bgmSource) _bgmSource->Pause();
        for (auto& s : seSource)
            if (s && s->isPlaying()) s->Pause();
        _heldUnique.clear();
        for (auto& [path, player] : uniqueSEList) {
            if (player && player->isPlaying()) {
                player->Pause();
                // Remembering just the players that were sounding keeps the release from touching
                // unique players that were idle before the hold.
                _heldUnique.push_back(player);
            }
        }
        return;
    }
    if (_bgmSource) _bgmSource->UnPause();
    for (auto& s : seSource)
        if (s) s->UnPause();
    for (auto& player : _heldUnique)
        if (player) player->UnPause();
    _heldUnique.clear();
}

// Each scene or voice registration adds a reference, even when the name is already there and its
// clip is replaced. Run-long clips have no count, so ReleaseAudioClip has no effect on them.
void SoundManager::AddAudioClip(ClipScope scope, const std::string& fileName, AudioClipPtr clip) {
    if (!clip) return;
    switch (scope) {
        case ClipScope::RunLong:
            _runLongClips[fileName] = std::move(clip);
            break;
        case ClipScope::Scene:
            _sceneClips[fileName] = std::move(clip);
            ++refCountList[fileName];
            break;
        case ClipScope::Voice:
            _voiceClips[fileName] = std::move(clip);
            ++refCountVoiceList[fileName];
            break;
    }
}

void SoundManager::ReleaseAudioClip(ClipScope scope, const std::string& fileName) {
    auto release = [&](std::map<std::string, AudioClipPtr>& clips, std::map<std::string, int>& counts) {
        auto it = counts.find(fileName);
        if (it == counts.end()) return;
        // A name registered twice has a count of 2: the first release leaves 1 and keeps the clip,
        // the second reaches 0 and erases both entries. A name without a count is ignored.
        if (--it->second <= 0) {
            counts.erase(it);
            clips.erase(fileName);
        }
    };
    if (scope == ClipScope::Scene) release(_sceneClips, refCountList);
    if (scope == ClipScope::Voice) release(_voiceClips, refCountVoiceList);
}

void SoundManager::UnloadSoundDataAll() {
    _sceneClips.clear();
    // The counts go with the clips, so a late release for a cleared scene clip finds no entry and
    // does nothing.
    refCountList.clear();
}

AudioClipPtr SoundManager::GetAudioClip(const std::string& fileName) const {
    for (const auto* registry : {&_runLongClips, &_sceneClips, &_voiceClips}) {
        auto it = registry->find(fileName);
        if (it != registry->end()) return it->second;
    }
    return nullptr;
}

AudioSource* SoundManager::PlaySE(const std::string& fileName, float volumeFactor) {
    AudioClipPtr clip = GetAudioClip(fileName);
    if (!clip) return nullptr;
    for (int i = 0; i < SE_SOURCE_COUNT; ++i) {
        AudioSource* s = seSource[i].get();
        // A paused player counts as busy, because its sound is due to resume and a new clip would
        // replace it.
        if (!s || s->isPlaying() || s->isPaused()) continue;
        // The factor is stored per slot so that ApplyVolumes can rescale a sounding effect. At 50
        // percent with a factor of 0.5 both places compute 50 × 0.5 / 100 = 0.25.
        seVolume[i] = volumeFactor;
        s->clip = clip;
        s->loop = false;
        s->SetVolume(static_cast<float>(SEVolumePercent()) * volumeFactor / 100.0f);
        s->Play();
        return s;
    }
    return nullptr;  // every player busy: the effect is dropped
}

void SoundManager::StopAllPoolSE() {
    for (auto& s : seSource)
        if (s) s->Stop();
}

AudioSource* SoundManager::UniqueSEPlayer(const std::string& filePath) {
    auto it = uniqueSEList.find(filePath);
    // An entry whose player reference is empty is treated like a missing one and gets a new
    // player, so callers can use the result without a null check.
    if (it != uniqueSEList.end() && it->second) return it->second.get();
    AudioSource* player = NewPlayer();
    uniqueSEList[filePath] = player;
    return player;
}

void SoundManager::PlayUniqueSE(const std::string& filePath, AudioClipPtr clip, float volume, bool isLoop,
                                float pitch) {
    AudioSource* player = UniqueSEPlayer(filePath);
    player->clip = std::move(clip);
    // An empty clip still replaces the old one, but nothing is started and the loop, volume and
    // pitch settings are left alone.
    if (!player->clip) return;
    player->SetLoop(isLoop);
    player->SetVolume(volume);
    player->SetPitch(pitch);
    player->Play();
}

void SoundManager::StopUniqueSE(const std::string& filePath) { UniqueSEPlayer(filePath)->Stop(); }

// The volume is passed on as given, without the effect percentage, and ApplyVolumes does not visit
// these players; a caller that wants the setting to count has to include it.
void SoundManager::SetVolumeUniqueSE(const std::string& filePath, float volume) {
    UniqueSEPlayer(filePath)->SetVolume(volume);
}

void SoundManager::KeepBGMTime() {
    // Only a clip that is still going has a position worth keeping; a stopped one kept its own.
    if (_bgmSource && _bgmSource->clip && (_bgmSource->isPlaying() || _bgmSource->isPaused()))
        bgmKeepTimeList[_bgmSource->clip->name] = _bgmSource->time();
}

float SoundManager::KeptTime(const std::string& clipName) const {
    auto it = bgmKeepTimeList.find(clipName);
    return it == bgmKeepTimeList.end() ? -1.0f : it->second;
}

void SoundManager::StartBGM(const std::string& fileName, bool fromTimeKept) {
    if (!_bgmSource) return;
    // The position must be saved before Stop and before the clip is swapped, since it is read from
    // the player and filed under the outgoing clip's name.
    KeepBGMTime();
    _bgmSource->Stop();
    _bgmSource->clip = GetAudioClip(fileName);
    _bgmSource->loop = true;
    _bgmSource->SetVolume(BGMVolume());
    float start = 0;
    if (fromTimeKept && _bgmSource->clip) {
        // Kept positions are keyed by the clip's own name, not by fileName. A clip with none
        // yields -1 and starts at 0.
        float kept = KeptTime(_bgmSource->clip->name);
        if (kept >= 0) start = kept;
    }
    _bgmSource->SetTime(start);
    _bgmSource->Play();
}

void SoundManager::PlayBGM(const std::string& fileName, float fadeTime, bool fromTimeKept) {
    if (fadeTime <= 0) {
        // A switch at once also ends a fade in progress, which would otherwise fade out and
        // stop the music started here.
        bgmStopTime = bgmStopTimeMax = 0;
        _hasNextBgm = false;
        StartBGM(fileName, fromTimeKept);
        return;
    }
    // Remaining and total time start equal, so the fade begins at full volume. The clip is looked
    // up only when the fade ends, so it must still be registered then. Another call during the
    // fade replaces the pending music and restarts the count.
    bgmStopTime = bgmStopTimeMax = fadeTime;
    nextBgmName = fileName;
    playFromKeptTime = fromTimeKept;
    _hasNextBgm = true;
}

void SoundManager::StopBGM(float stopTime) {
    if (stopTime > 0) {
        bgmStopTime = bgmStopTimeMax = stopTime;
        nextBgmName.clear();
        // Dropping the pending music makes this fade end in silence, even if an earlier PlayBGM
        // had queued a successor.
        _hasNextBgm = false;
        return;
    }
    bgmStopTime = bgmStopTimeMax = 0;
    _hasNextBgm = false;
    KeepBGMTime();
    if (_bgmSource) _bgmSource->Stop();
}

void SoundManager::PauseBGM() {
    if (_bgmSource) _bgmSource->Pause();
}

void SoundManager::UnPauseBGM() {
    if (_bgmSource) _bgmSource->UnPause();
}

void SoundManager::Update() {
    // Both fade times are set together, so a positive remaining time also means the division below
    // has a non-zero total. With a 2 second fade and 1.5 seconds left, the factor is 0.75.
    if (bgmStopTime <= 0 || !_bgmSource) return;
    // The fade runs on the unscaled clock, so it ends on time while an ad holds the game clock.
    _bgmSource->SetVolume(bgmStopTime / bgmStopTimeMax * BGMVolume());
    bgmStopTime -= platform::Time::unscaledDeltaTime();
    if (bgmStopTime > 0) return;
    bgmStopTime = 0;
    // As in StartBGM, the position is read before Stop; the later call from StartBGM then finds
    // the player stopped and leaves the saved value as it is.
    KeepBGMTime();
    _bgmSource->Stop();
    if (_hasNextBgm) {
        _hasNextBgm = false;
        std::string next = std::move(nextBgmName);
        nextBgmName.clear();
        StartBGM(next, playFromKeptTime);
    }
}
