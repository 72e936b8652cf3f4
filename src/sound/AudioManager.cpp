/*
 * Plays effects over two separate channels. Init fills the clip table from the sound service;
 * PlayUniqueSE then drops plays that come too fast, picks a streak pitch and hands the clip to the
 * service under a key built from the effect's enum name, which stopping and volume changes use
 * again. NotDuplicatePlay instead keeps its own pools of AudioSource players and does not depend
 * on Init. The tables are static, so they are shared by all callers and do not belong to the
 * registered component, which only serves as a fallback owner for pooled players.
 */
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "framework/KestoCommon.h"
#include "framework/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using platform::AudioSource;

const char* ToString(SE se) { return platform::NameOf(SENames, se); }

// Null and BGM have no entry. SoundEffects::RegisterAll and Init both reach these names through
// CreateSEPath, so a clip is registered and looked up under the same path.
const std::map<SE, std::string>& AudioManager::SENameList() {
    static const std::map<SE, std::string> names = {
        {SE::Doron, "01_煙の音"},
        {SE::Footsteps, "02_忍者の足音"},
        {SE::FootstepsHeavy, "03_ドタドタ音"},
        {SE::Flying, "04_飛行音"},
        {SE::SeaArea, "05_海ゾーンの音"},
        {SE::TallGrassArea, "06_背高草ゾーンの音"},
        {SE::BreakRock, "07_岩破壊音"},
        {SE::GetDiamond, "08_ダイヤ獲得時の音"},
        {SE::Cheers, "09_歓声の音"},
        {SE::Cracker, "10_クリア時のクラッカー音"},
        {SE::RewardGauge, "11_リワード報酬のゲージ上昇音"},
        {SE::RewardGaugeLoop, "11_リワード報酬のゲージ上昇音2"},
        {SE::UpgradeLv, "12_アップグレードボタンタップ時のパワーアップ音"},
        {SE::ShapeRoulette, "13_恐竜モチーフボタンのルーレット音"},
        // The game makes its clips itself; the effects that had none get names of their own.
        {SE::BtnPush, "BtnPush"},
        {SE::Coin, "Coin"},
        {SE::Sale, "Shop/Sale"},
        {SE::PayCoin, "Shop/PayCoin"},
        {SE::Unlock, "Shop/Unlock"},
        {SE::ItemGet, "Shop/ItemGet"},
        {SE::ItemPut, "Shop/ItemPut"},
        {SE::EggLaid, "Shop/EggLaid"},
    };
    return names;
}

const std::map<SE, float>& AudioManager::SEVolumeList() {
    static const std::map<SE, float> volumes = {
        {SE::Doron, 1.7f},   {SE::Footsteps, 1.5f},     {SE::FootstepsHeavy, 0.4f}, {SE::Flying, 0.2f},
        {SE::SeaArea, 2.3f}, {SE::TallGrassArea, 1.4f}, {SE::BreakRock, 0.6f},      {SE::GetDiamond, 0.3f},
        {SE::Cheers, 0.3f},  {SE::Cracker, 0.5f},       {SE::ShapeRoulette, 0.6f},
    };
    return volumes;
}

float AudioManager::BaseVolume(SE se) {
    auto it = SEVolumeList().find(se);
    return it == SEVolumeList().end() ? 1.0f : it->second;
}

const std::map<SE, AudioManager::Rule>& AudioManager::Rules() {
    // A banknote lands every 0.05 s while the avatar collects: every other one ticks.
    static const std::map<SE, Rule> rules = {
        {SE::Coin, {0.085f, 0.6f}},     {SE::PayCoin, {0.085f, 0}},    {SE::Sale, {0.15f, 0}},
        {SE::Unlock, {0.3f, 0}},        {SE::ItemGet, {0.09f, 0}},     {SE::ItemPut, {0.09f, 0}},
        {SE::EggLaid, {0.12f, 0}},      {SE::BtnPush, {0.05f, 0}},     {SE::ShapeRoulette, {0.04f, 0}},
        {SE::UpgradeLv, {0.1f, 0}},     {SE::RewardGauge, {0.1f, 0}},  {SE::Cheers, {0.5f, 0}},
        {SE::Cracker, {0.3f, 0}},
    };
    return rules;
}

// Steps outside the table are held at its ends, so a long streak stays on the top note. Step 5 is
// 12 semitones, exp2(12 / 12) = 2, double the pitch; step 8 is 19 semitones, about 3 times.
float AudioManager::StreakPitch(int step) {
    static constexpr int kSemitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19};
    constexpr int kSteps = static_cast<int>(sizeof kSemitones / sizeof kSemitones[0]);
    const int i = step < 0 ? 0 : (step >= kSteps ? kSteps - 1 : step);
    return std::exp2(static_cast<float>(kSemitones[i]) / 12.0f);
}

// An effect without a listed name yields the bare SEPath prefix.
std::string AudioManager::CreateSEPath(SE seName) {
    auto it = SENameList().find(seName);
    return SEPath + (it == SENameList().end() ? std::string() : it->second);
}

const std::string& AudioManager::UniquePath(SE seName) {
    static thread_local std::string path;
    path.assign(SEPath);
    path += ToString(seName);
    return path;
}

// The first instance stays registered; a later one destroys itself without touching _inst.
void AudioManager::Awake() {
    if (_inst && _inst.get() != this) {
        platform::Destroy(this);
        return;
    }
    _inst = this;
}

void AudioManager::OnDestroy() {
    // The reference is reset only when it no longer resolves to an object, so destroying a
    // duplicate leaves the registered instance in place.
    if (!_inst.get()) _inst.Reset();
}

void AudioManager::PlaySE(SE seName) { PlayUniqueSE(seName, false); }

void AudioManager::PlayUniqueSE(SE seName, bool isLoop) {
    if (!IsInitialized() || !IsActiveSE) return;
    auto it = _loadedAudio.find(seName);
    SoundManager* sound = SoundManager::Inst();
    // These checks come before the rule, so a play refused here changes neither the interval clock
    // nor the streak.
    if (it == _loadedAudio.end() || !it->second || !sound || sound->IsHeld()) return;

    float pitch = 1;
    auto rule = Rules().find(seName);
    if (rule != Rules().end()) {
        const double now = platform::Time::unscaledTimeAsDouble();
        auto last = _lastPlayed.find(seName);
        // An effect with no recorded play counts as 1e9 seconds old, which passes the interval and
        // starts its streak at step 0.
        const double since = last == _lastPlayed.end() ? 1e9 : now - last->second;
        // A dropped play does not update _lastPlayed, so the interval runs from the last accepted
        // one. Coin requested at 0, 0.05 and 0.10 s plays the first and third; the third, 0.10 s
        // after the first, is within the 0.6 s gap and climbs to step 1.
        if (since < rule->second.minInterval) return;
        _lastPlayed[seName] = now;
        if (rule->second.streakGap > 0) {
            int& step = _streakStep[seName];
            step = since < rule->second.streakGap ? step + 1 : 0;
            pitch = StreakPitch(step);
        }
    }
    sound->PlayUniqueSE(UniquePath(seName), it->second, BaseVolume(seName), isLoop, pitch);
    // One entry per effect: the list is what StopAll goes through, and it would otherwise grow
    // with every banknote for as long as the game runs.
    if (std::find(_playingUniqueSE.begin(), _playingUniqueSE.end(), seName) == _playingUniqueSE.end())
        _playingUniqueSE.push_back(seName);
}

platform::Co AudioManager::FadeOutUnique(platform::Ref<AudioSource> player, float baseVolume) {
    for (int n = 1; n <= 5; ++n) {
        co_await platform::Wait(0.02f);
        // The player can disappear during a wait, so it is checked again before each volume step.
        // The steps set 0.8, 0.6, 0.4, 0.2 and 0 of the base volume.
        if (!player) co_return;
        player->SetVolume(baseVolume * (1.0f - static_cast<float>(n) / 5.0f));
    }
}

void AudioManager::StopUniqueSE(SE seName) {
    if (!IsInitialized()) return;
    SoundManager* sound = SoundManager::Inst();
    if (!sound) return;
    AudioSource* player = sound->UniqueSEPlayer(UniquePath(seName));
    KestoCommon* common = KestoCommon::Inst();
    // The fade runs as a coroutine on the common services; without them the player is stopped at
    // once.
    if (!common) {
        player->Stop();
        return;
    }
    common->StartCoroutine(FadeOutUnique(player, BaseVolume(seName)));
}

// The given volume is a factor on the base volume: 0.5 for Flying sets 0.2 * 0.5 = 0.1.
void AudioManager::SetVolumeUniqueSE(SE seName, float volume) {
    if (!IsInitialized()) return;
    if (SoundManager* sound = SoundManager::Inst())
        sound->SetVolumeUniqueSE(UniquePath(seName), BaseVolume(seName) * volume);
}

// Goes through the loaded effects whether or not they were played, while StopAll fades only those
// in _playingUniqueSE.
void AudioManager::StopAllSE() {
    for (const auto& [se, clip] : _loadedAudio) StopUniqueSE(se);
}

void AudioManager::PlayBGM(SE seName) {
    if (!IsInitialized() || !IsActiveBGM) return;
    auto it = BGMNameList.find(seName);
    if (SoundManager* sound = SoundManager::Inst())
        sound->PlayBGM(SEPath + (it == BGMNameList.end() ? std::string() : it->second), 0, false);
}

void AudioManager::PauseBGM() {
    if (SoundManager* sound = SoundManager::Inst()) sound->PauseBGM();
}

void AudioManager::ResumeBGM() {
    if (SoundManager* sound = SoundManager::Inst()) sound->UnPauseBGM();
}

void AudioManager::StopBGM(float stopTime) {
    if (SoundManager* sound = SoundManager::Inst()) sound->StopBGM(stopTime);
}

void AudioManager::StopAll(float stopTime) {
    if (SoundManager* sound = SoundManager::Inst()) sound->StopAllPoolSE();
    // Entries stay in the list until ResetState, so effects that ended earlier are included. The
    // copy keeps the loop independent of changes to the list.
    std::vector<SE> playing = _playingUniqueSE;
    for (SE se : playing) StopUniqueSE(se);
}

AudioSource* AudioManager::NotDuplicatePlay(SE seName) {
    AudioManager* self = Inst();
    if (!self || !IsActiveSE) return nullptr;
    // The counter holds the slot for the next play. Both lookups create their entry on first use,
    // slot 0 and an empty pool, and std::map keeps these references valid when other effects are
    // added.
    int32_t& counter = _sePlayCounter[seName];
    auto& pool = _sePlayers[seName];

    auto makePlayer = [&]() -> AudioSource* {
        // The pool lives with the common services, so it outlasts the scene that asked.
        platform::GameObject* owner =
            KestoCommon::Inst() ? KestoCommon::Inst()->gameObject() : self->gameObject();
        AudioSource* player = owner->AddComponent<AudioSource>();
        if (SENameList().count(seName) && SoundManager::Inst())
            player->clip = SoundManager::Inst()->GetAudioClip(CreateSEPath(seName));
        return player;
    };

    int32_t i = counter;
    if (i < 0) i = counter = 0;
    // A counter past the end grows the pool by one player and is set to that player's real index.
    if (static_cast<size_t>(i) >= pool.size()) {
        pool.push_back(makePlayer());
        i = counter = static_cast<int32_t>(pool.size()) - 1;
    } else if (!pool[i]) {
        // A player that is gone is replaced in its own slot, so the other indexes keep their
        // meaning.
        pool[i] = makePlayer();
    }
    AudioSource* player = pool[i].get();
    player->Play();
    auto vol = SEVolumeList().find(seName);
    if (vol != SEVolumeList().end()) player->SetVolume(vol->second);

    auto max = _DCMaxSEPlayCount.find(seName);
    if (max == _DCMaxSEPlayCount.end()) max = _DCMaxSEPlayCount.emplace(seName, 1).first;
    // The limit picks the next slot: 0 lets the counter run on, so the pool keeps growing, -1
    // returns to slot 0, and a positive limit wraps, 3 giving slots 0, 1, 2, 0. The default of 1
    // gives (0 + 1) % 1 = 0, so one player is used again each time.
    const int32_t m = max->second;
    if (m == 0)
        counter = counter + 1;
    else if (m == -1)
        counter = 0;
    else
        counter = (counter + 1) % m;
    return player;
}

// Pauses without touching pools or counters, so the next NotDuplicatePlay calls Play on the same
// slot it would have used anyway.
void AudioManager::StopAllNotDuplicatePlay() {
    for (auto& [se, pool] : _sePlayers)
        for (auto& player : pool)
            if (player) player->Pause();
}

// The list is taken by value because the coroutine still needs it after the wait, when a caller's
// own vector may be gone.
platform::Co AudioManager::Init(std::vector<SE> effects) {
    co_await SoundManager::CheckInst();
    // Tested after the wait, so a call that resumes when loading is already complete does nothing.
    if (IsInitialized()) co_return;
    // IsInitialized compares the loaded count with this one, so each listed effect needs a clip:
    // 12 clips for 13 effects leave the guarded calls silent. An empty list sets 0, which also
    // reads as not initialized.
    loadedDenom = static_cast<int32_t>(effects.size());
    for (SE se : effects) {
        SoundManager* sound = SoundManager::Inst();
        if (!sound) co_return;
        if (platform::AudioClipPtr clip = sound->GetAudioClip(CreateSEPath(se))) {
            _loadedAudio[se] = std::move(clip);
            ++loadedNumer;
        }
    }
}

// Uses find so that asking does not create an empty pool.
size_t AudioManager::PoolSize(SE seName) {
    auto it = _sePlayers.find(seName);
    return it == _sePlayers.end() ? 0 : it->second.size();
}

void AudioManager::ResetState() {
    IsActiveSE = IsActiveBGM = true;
    // Zero counts make IsInitialized false, so guarded plays stay silent until Init runs again.
    // The registered instance, the path prefixes and the BGM lists are left as they are.
    loadedNumer = loadedDenom = 0;
    _loadedAudio.clear();
    _playingUniqueSE.clear();
    _DCMaxSEPlayCount = {{SE::BGM, 1}};
    _sePlayers.clear();
    _sePlayCounter.clear();
    _lastPlayed.clear();
    _streakStep.clear();
}
