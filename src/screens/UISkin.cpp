/*
 * Pages through the skin table and lets the player select a skin or earn one with a video.
 * User::Data::SkinID holds the owned choice and also a locked skin being looked at, so it can name
 * a skin the player does not own while the screen is open. _startSkinID, taken in Start, is what
 * Close, a pause, quitting or destruction puts back in that case. Buttons are numbered within a
 * page; GetBtnId turns that number into a table id, and UpdatePage redraws the page from this
 * state.
 */
#include "screens/UISkin.h"

#include <algorithm>
#include <string>
#include <utility>

#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "persistence/UserShopUnlockData.h"
#include "screens/IScreenHost.h"
#include "screens/UILayout.h"
#include "telemetry/IVideoAds.h"

namespace {
constexpr int32_t kSkinType = 0;

const std::vector<SkinData>* Skins() {
    // Null while there is no parameter container; SkinCount then gives 0 and PageCount still gives
    // one page.
    return ParameterContainer::Inst ? &ParameterContainer::Inst->SkinData : nullptr;
}
size_t SkinCount() { return Skins() ? Skins()->size() : 0; }

bool CanUnlockByAd(int32_t id) {
    const auto& list = User::Data::CanUnlockSkinIDList;
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void UISkin::Start() {
    platform::Ref<UISkin> self(this);
    for (size_t i = 0; i < _btnSkinList.size(); ++i)
        if (_btnSkinList[i].Btn)
            _btnSkinList[i].Btn->onClick.Add([self, i] {
                if (self) self->OnSkinTap(static_cast<int32_t>(i));
            });
    _startSkinID = User::Data::SkinID;
    if (_btnClose)
        _btnClose->onClick.Add([self] {
            if (self) self->Close();
        });

    if (SkinCount() > 0 && _btnPageing.size() >= 2) {
        if (_btnPageing[0])
            _btnPageing[0]->onClick.Add([self] {
                if (self) self->MovePage(-1);
            });
        if (_btnPageing[1])
            _btnPageing[1]->onClick.Add([self] {
                if (self) self->MovePage(1);
            });
    }

    if (_pageingDot) _pageingDot->SetActive(false);
    // One dot per page: a single page needs none.
    const int32_t pages = PageCount();
    if (_makePageingDot && pages > 1) {
        platform::Transform* parent = _pageingDot ? _pageingDot->transform()->parent() : transform();
        for (int32_t i = 0; i < pages; ++i) _pageingDotList.push_back(_makePageingDot(parent, i, pages));
    }
    UpdatePage();
}

int32_t UISkin::PageCount() const {
    // At least 1, so an empty button list cannot cause a division by zero.
    const size_t per = std::max<size_t>(1, _btnSkinList.size());
    // Rounds up so a partly filled last page counts: 10 skins on 4 buttons give (10 + 3) / 4 = 3
    // pages.
    return std::max<int32_t>(1, static_cast<int32_t>((SkinCount() + per - 1) / per));
}

void UISkin::MovePage(int32_t delta) {
    _pageID = std::clamp(_pageID + delta, 0, PageCount() - 1);
    UpdatePage();
}

void UISkin::UpdatePage() {
    for (size_t i = 0; i < _pageingDotList.size(); ++i)
        _pageingDotList[i].SetBtnActive(static_cast<int32_t>(i) == _pageID);
    // The page buttons show only where there is a page to go to.
    if (_btnPageing.size() >= 2) {
        if (_btnPageing[0]) _btnPageing[0]->gameObject()->SetActive(_pageID > 0);
        if (_btnPageing[1]) _btnPageing[1]->gameObject()->SetActive(_pageID < PageCount() - 1);
    }

    const std::vector<SkinData>* skins = Skins();
    for (size_t i = 0; i < _btnSkinList.size(); ++i) {
        BtnShop& b = _btnSkinList[i];
        const int32_t s = GetBtnId(static_cast<int32_t>(i));
        // A button past the end of the table stands for no skin: it is not shown.
        const bool exists = skins && s >= 0 && static_cast<size_t>(s) < skins->size();
        // The state is compared first, so SetActive is called only on a real change.
        if (b.Btn && b.Btn->gameObject()->activeSelf() != exists) b.Btn->gameObject()->SetActive(exists);
        if (!exists) continue;
        const bool unlocked = User::ShopUnlockData::IsUnlock(kSkinType, s);
        b.SetBtnActive(unlocked);
        b.SetSelect(s == User::Data::SkinID);
        b.SetAdActive(!unlocked && CanUnlockByAd(s));
        if (platform::ui::Text* label = UILayout::ButtonLabel(b.Btn.get())) {
            const std::string& name = (*skins)[s].Name;
            // Ids start at 0 but the fallback names at 1: a nameless skin 0 reads "Skin 1".
            label->text = name.empty() ? "Skin " + std::to_string(s + 1) : name;
        }
    }
    const int32_t sel = User::Data::SkinID;
    if (_skinDiscription && skins && sel >= 0 && static_cast<size_t>(sel) < skins->size())
        _skinDiscription->text = (*skins)[sel].Discription;
}

void UISkin::OnSkinTap(int32_t i) {
    const int32_t s = GetBtnId(i);
    // Only a skin that is both locked and on the ad list goes on to the video; any other tap just
    // selects.
    if (User::ShopUnlockData::IsUnlock(kSkinType, s) || !CanUnlockByAd(s)) {
        // A locked skin can be selected for a look; closing puts the old one back.
        User::Data::SkinID = s;
        UpdatePage();
        return;
    }
    platform::Ref<UISkin> self(this);
    IVideoAds::RequestRewardedVideo([self, s](bool completed) { OnRewardEnd(self, s, completed); }, "",
                                    Const::GetEventRouteParam("UISkin", std::to_string(s)));
}

void UISkin::OnRewardEnd(platform::Ref<UISkin> self, int32_t skinID, bool completed) {
    // Only a video watched to the end earns the skin.
    if (!completed) return;
    // The unlock and the selection are kept even if the screen went away during the video; only
    // the redraw needs it.
    User::ShopUnlockData::Unlock(kSkinType, skinID);
    User::Data::SkinID = skinID;
    if (self) self->UpdatePage();
}

void UISkin::Close() {
    // Tells OnDestroy that the selection is settled here, so it leaves SkinID alone.
    _closed = true;
    IScreenHost::RequestActiveSkin(false);
    if (!User::ShopUnlockData::IsUnlock(kSkinType, User::Data::SkinID)) User::Data::SkinID = _startSkinID;
}

// The look is set aside before SkinID is overwritten, and the save comes last so that it stores
// the restored id. Starting with skin 2 and looking at locked skin 5, a pause saves 2 and leaves 5
// in _lookSkinID.
void UISkin::KeepOwnedSkin() {
    if (User::ShopUnlockData::IsUnlock(kSkinType, User::Data::SkinID)) return;
    _lookSkinID = User::Data::SkinID;
    User::Data::SkinID = _startSkinID;
    User::Data::StaticSave();
}

void UISkin::OnApplicationPause(bool paused) {
    if (paused) {
        KeepOwnedSkin();
    } else if (_lookSkinID >= 0) {
        // Taking the look also resets it to -1, so a later resume with nothing set aside changes
        // nothing.
        User::Data::SkinID = std::exchange(_lookSkinID, -1);
        UpdatePage();
    }
}

void UISkin::OnApplicationQuit() { KeepOwnedSkin(); }

void UISkin::OnDestroy() {
    // Gone without its close (a scene reload): the look goes with it.
    if (!_closed && !User::ShopUnlockData::IsUnlock(kSkinType, User::Data::SkinID))
        User::Data::SkinID = _startSkinID;
}
