/*
 * Runs the game screen: it swaps room, close-up and popup prefabs under four layers, keeps the bag
 * pictures and counters in step with the stored slots, and pages through the tap texts.
 * OnActiveLayout has to run first, since it finds the layers, fills GO and loads the atlases the
 * other methods draw from. Room and close-up changes fade to black, swap a layer's children in the
 * callback and then fade back. The room number, the selected item and the popup and close-up flags
 * live in UserData, where the popup controllers read and change them too.
 */
#include "game/gamescreen/GameManager.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/framework/BlackOutController.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

// Static, so a lock still set when the screen is left carries over to the next instance, whose
// Update counts it down from its own pastTime.
bool GameManager::isPushReload = false;
// OnActiveLayout replaces these on each set-up, so a pointer taken from Atlas() is valid only
// until the next one.
std::unique_ptr<AtlasSprite> GameManager::atlasSprite0, GameManager::atlasSprite1, GameManager::atlasSprite2,
    GameManager::atlasSprite3, GameManager::atlasSprite4, GameManager::iconAtlasSprite;

REGISTER_COMPONENT(GameManager);

namespace {
// The value pastTime returns to after a lock. The field starts at the same 0.7 in the header;
// change both together, or the first lock lasts a different time from later ones.
constexpr float kButtonLock = 0.7f;
constexpr int kRoomCount = 8;

// Built from the room number at the moment of the call. The fade callbacks build it again, so
// nowRoomNumber must not change between preparing a close-up and showing it.
std::string RoomPrefix() { return "Prefabs/Room" + std::to_string(UserData::nowRoomNumber) + "/"; }
std::string RoomView(int n) { return "Prefabs/Room" + std::to_string(n) + "/Room" + std::to_string(n); }

}  // namespace

// Lists the names that the code looks up as strings. The bag ranges end at maxItemCount like the
// slot loops, so "Item_6" is the last picture both here and in SetItemBagImage.
void GameManager::DeclareNames(NameList& names) {
    names
        .Objects({"RoomLayer", "DetailLayer", "Detail2Layer", "PopupLayer", "CanvasUI", "NText", "IText", "RoomName",
                  "TextArea", "NormalText", "IconText", "Icon", "LeftButton", "RightButton", "DownButton",
                  "ArrowButton", "HintButton"})
        .ObjectRange("ItemBag_", 1, maxItemCount)
        .ObjectRange("Item_", 1, maxItemCount)
        .ObjectRange("ItemSelect_", 1, maxItemCount)
        .SpriteRange(SharedAtlasPath(SharedAtlas::Common), "RoomName", 1, kRoomCount)
        .Clips({"game", "pyoko"});
}

// Ties handler names to methods. The bag buttons are not among them because their handler needs a
// slot number; OnActiveLayout attaches those itself.
GameManager::GameManager() {
    wantsUpdate_ = true;
    Handlers(this, {
                       {"OnClickLeftButton", &GameManager::OnClickLeftButton},
                       {"OnClickRightButton", &GameManager::OnClickRightButton},
                       {"OnClickDownButton", &GameManager::OnClickDownButton},
                       {"OnClickHintButton", &GameManager::OnClickHintButton},
                       {"HideTapText", &GameManager::HideTapText},
                   });
}

// The switch has no default, so a compiler can warn when a new atlas is added without a path.
const char* SharedAtlasPath(SharedAtlas atlas) {
    switch (atlas) {
        case SharedAtlas::Common: return "Images/Common_Texture";
        case SharedAtlas::Room1: return "Images/Room_Texture1";
        case SharedAtlas::Room2: return "Images/Room_Texture2";
        case SharedAtlas::Room3: return "Images/Room_Texture3";
        case SharedAtlas::Room4: return "Images/Room_Texture4";
        case SharedAtlas::Icon: return "Images/Item_Texture";
    }
    return "";
}

// Returns the owning pointer by reference so that OnActiveLayout can load into it and Atlas can
// read from it through one mapping.
std::unique_ptr<AtlasSprite>& GameManager::Slot(SharedAtlas atlas) {
    switch (atlas) {
        case SharedAtlas::Common: return atlasSprite0;
        case SharedAtlas::Room1: return atlasSprite1;
        case SharedAtlas::Room2: return atlasSprite2;
        case SharedAtlas::Room3: return atlasSprite3;
        case SharedAtlas::Room4: return atlasSprite4;
        case SharedAtlas::Icon: break;
    }
    return iconAtlasSprite;
}

const AtlasSprite* GameManager::Atlas(SharedAtlas atlas) { return Slot(atlas).get(); }

// Gives nullptr when there is no current world, no such object or no such component, so callers
// have to check the result.
GameManager* GameManager::Find() {
    eng::World* w = eng::CurrentWorld();
    eng::Object* o = w ? w->FindObject("GameManager") : nullptr;
    return o ? o->GetComponent<GameManager>() : nullptr;
}

// The order matters: GO is filled before names are looked up, the atlases are loaded before
// SetRoom and SetItemBagImage draw from them, and a stale selection is dropped before the bag is
// drawn.
void GameManager::OnActiveLayout() {
    eng::World& world = GetWorld();
    UserData::SetFlag("GameStart", true);
    Sound::StopAllSound();
    Sound::PlayBGM(kTune, 1);

    room = world.FindObject("RoomLayer");
    detail = world.FindObject("DetailLayer");
    detail2 = world.FindObject("Detail2Layer");
    popup = world.FindObject("PopupLayer");
    if (auto* s = world.FindObject("ItemSetting")) itemSetting = s->GetComponent<ItemSetting>();
    if (auto* s = world.FindObject("TapTextSetting")) tapTextSetting = s->GetComponent<TapTextSetting>();

    // GO is taken straight after the collection, because the popup controllers make the same
    // static calls for their own roots.
    ObjectController::GetAllGameObject(world.FindObject("CanvasUI"));
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();

    for (SharedAtlas a : {SharedAtlas::Common, SharedAtlas::Room1, SharedAtlas::Room2, SharedAtlas::Room3,
                          SharedAtlas::Room4, SharedAtlas::Icon})
        Slot(a) = std::make_unique<AtlasSprite>(SharedAtlasPath(a));

    normalTapTM = (*GO)["NText"];
    iconTapTM = (*GO)["IText"];
    roomNameIM = (*GO)["RoomName"];

    // Slots count from 1, which is why itemButton has seven entries and entry 0 stays null. Old
    // listeners are removed first so that one click reaches OnClickItemBag once.
    for (int slot = 1; slot <= maxItemCount; ++slot) {
        eng::ObjRef b = (*GO)["ItemBag_" + std::to_string(slot)];
        itemButton[slot] = b.Component<eng::Button>();
        if (itemButton[slot]) {
            itemButton[slot]->RemoveAllListeners();
            itemButton[slot]->AddListener([this, slot] { OnClickItemBag(slot); });
        }
    }

    // A new screen has an empty popup layer; a selection of an item no longer held is dropped.
    UserData::showPopup = false;
    if (UserData::selectedItem != 0) {
        bool held = false;
        for (int s = 1; s <= maxItemCount; ++s) held = held || SlotItem(s) == UserData::selectedItem;
        if (!held) UserData::selectedItem = 0;
    }

    // Has to come after showPopup is reset above, or the reset would undo the flag with which the
    // tutorial locks the buttons.
    if (!UserData::GetFlag("TutorialFinish")) OpenPopupTutorial();
    FirstRoom();
    SetRoom();
    SyncBagCounters();
    SetItemBagImage();

    // A count of 2 shows nothing; a count of 3 shows the ad and starts again from 0.
    if (UserData::GetInt("showHintCount") > 2) {
        AdController::ShowInterstitial();
        UserData::SetInt("showHintCount", 0);
    }
    AdController::ShowBottomBanner();
    AdController::ShowTopBanner();
    AdController::HideRectangleBanner();
    AdController::HideCompanyBanner();
}

// Only reads the flags and leaves clearing them to FirstRoom, so PrepareEntryRoom can ask earlier
// and get the same answer. With IsHint set, room 5 stays 5, while 0 or 9 falls back to 1; with
// neither flag set the result is 1.
int GameManager::EntryRoom() {
    const bool keep = UserData::GetFlag("IsHint") || UserData::GetFlag("GameOverContinue");
    const int n = UserData::nowRoomNumber;
    return keep && n >= 1 && n <= kRoomCount ? n : 1;
}

// Passes no layer, since the room layer is only looked up in OnActiveLayout.
void GameManager::PrepareEntryRoom(eng::World& world) { world.PrepareView(RoomView(EntryRoom()), nullptr); }

void GameManager::FirstRoom() {
    // The room is worked out before a flag is cleared; the other way round, a hint or a continue
    // would land in room 1.
    const int n = EntryRoom();
    if (UserData::GetFlag("IsHint"))
        UserData::SetFlag("IsHint", false);
    else if (UserData::GetFlag("GameOverContinue"))
        UserData::SetFlag("GameOverContinue", false);
    UserData::nowRoomNumber = n;
}

// Adds the room without emptying the layer, so ChangeRoom and HideDetail destroy the old children
// first.
void GameManager::SetRoom() {
    int n = UserData::nowRoomNumber;
    GetWorld().Instantiate(RoomView(n), room.Get());
    SetSprite(roomNameIM, atlasSprite0.get(), "RoomName" + std::to_string(n));
}

void GameManager::Update(float dt) {
    // The lock ends on the first frame that takes pastTime below zero. With frames of 0.25 it goes
    // 0.45, 0.20, -0.05, so the third frame unlocks and restores the full time for the next press.
    if (isPushReload) {
        pastTime -= dt;
        if (pastTime < 0) {
            pastTime = kButtonLock;
            isPushReload = false;
        }
    }
    // The flag is cleared whether or not an ad was due, so each pause is answered once and
    // NeedsFrame can turn false again.
    if (UserData::GetFlag("pause")) {
        if (UserData::GetInt("PausedCount") > 2) {
            AdController::ShowInterstitial();
            UserData::SetInt("PausedCount", 0);
        }
        UserData::SetFlag("pause", false);
    }
}

// Has to cover the same conditions Update acts on; extend both together.
bool GameManager::NeedsFrame() const { return isPushReload || UserData::GetFlag("pause"); }

// --- rooms and close-ups ---

void GameManager::PrepareChange(const std::string& view, eng::Object* layer) {
    GetWorld().PrepareView(view, layer);
    for (const char* arrow : {"LeftButton", "RightButton", "DownButton"}) GetWorld().PrepareObject((*GO)[arrow].Get());
}

void GameManager::ChangeRoom(int _roomNumber) {
    PrepareChange(RoomView(_roomNumber), room.Get());
    GetWorld().PrepareSprite(roomNameIM.Get(), atlasSprite0->GetSprite("RoomName" + std::to_string(_roomNumber)));
    // The number is set again inside the callback because SetRoom reads it from UserData. The
    // arrow handlers have already stored it, but another caller may pass a room without doing so.
    BlackOutController::ToBlack([this, _roomNumber] {
        GetWorld().DestroyChildren(room.Get());
        UserData::nowRoomNumber = _roomNumber;
        SetRoom();
        BlackOutController::FromBlack();
    });
}

// Leaves isDetail as it is, although SetArrow and OnClickDownButton branch on it.
void GameManager::ShowDetail(const std::string& _detailName) {
    PrepareChange(RoomPrefix() + "Detail_" + _detailName, detail.Get());
    BlackOutController::ToBlack([this, _detailName] {
        GetWorld().DestroyChildren(detail.Get());
        GetWorld().Instantiate(RoomPrefix() + "Detail_" + _detailName, detail.Get());
        BlackOutController::FromBlack();
    });
}

// Rebuilds the room as well as removing the close-up, so that the room's set-up runs again and
// picks its arrows. The closing HideTapText turns to the next page if the open text has one.
void GameManager::HideDetail() {
    PrepareChange(RoomView(UserData::nowRoomNumber), room.Get());
    BlackOutController::ToBlack([this] {
        GetWorld().DestroyChildren(detail.Get());
        GetWorld().DestroyChildren(room.Get());
        SetRoom();
        UserData::isDetail = false;
        HideTapText();
        BlackOutController::FromBlack();
    });
}

// Uses the second layer and leaves the first close-up in place beneath it, which HideDetail2
// relies on to find what to rebuild.
void GameManager::ShowDetailPop(const std::string& _detailName) {
    PrepareChange(RoomPrefix() + "Detail_" + _detailName, detail2.Get());
    BlackOutController::ToBlack([this, _detailName] {
        GetWorld().Instantiate(RoomPrefix() + "Detail_" + _detailName, detail2.Get());
        BlackOutController::FromBlack();
    });
}

void GameManager::HideDetail2() {
    BlackOutController::ToBlack([this] {
        GetWorld().DestroyChildren(detail2.Get());
        std::string name;
        if (eng::Object* layer = detail.Get()) {
            for (auto& c : layer->Children())
                if (!c->IsDestroyed()) {
                    // The first live child names the close-up to rebuild, cut at any bracketed
                    // suffix: "Detail_Box(Clone)" becomes "Detail_Box". Without a bracket, find
                    // gives npos and substr keeps the whole name. The copy is needed because the
                    // child is destroyed before the name is used.
                    name = c->Name().substr(0, c->Name().find('('));
                    break;
                }
        }
        GetWorld().DestroyChildren(detail.Get());
        if (!name.empty()) GetWorld().Instantiate(RoomPrefix() + name, detail.Get());
        UserData::isDetail2 = false;
        HideTapText();
        BlackOutController::FromBlack();
    });
}

void GameManager::SetArrow(const std::string& _arrow) {
    eng::ObjRef left = (*GO)["LeftButton"], right = (*GO)["RightButton"], down = (*GO)["DownButton"];
    (*GO)["ArrowButton"].SetActive(true);
    auto set = [&](bool l, bool r, bool d) {
        left.SetActive(l);
        right.SetActive(r);
        down.SetActive(d);
    };
    // In a close-up the code only decides whether the down arrow shows: "LR" gives down alone, and
    // "N" gives none.
    if (UserData::isDetail) {
        if (_arrow == "N")
            set(false, false, false);
        else
            set(false, false, true);
        return;
    }
    // A code not listed here leaves the three arrows as they were.
    if (_arrow == "L")
        set(true, false, false);
    else if (_arrow == "R")
        set(false, true, false);
    else if (_arrow == "LR")
        set(true, true, false);
    else if (_arrow == "BL")
        set(true, false, true);
    else if (_arrow == "BR")
        set(false, true, true);
    else if (_arrow == "A")
        set(true, true, true);
    else if (_arrow == "B")
        set(false, false, true);
    else if (_arrow == "N")
        set(false, false, false);
}

// --- the screen's buttons ---

bool GameManager::ButtonsLocked() const {
    // OnClickItemBag does not ask this and checks only isAnimation. The bag must keep working
    // under an open item popup, because combining needs a partner selected there.
    return UserData::showPopup || isPushReload || UserData::isAnimation || BlackOutController::isBlackOuting;
}

// Only raises the flag; pastTime already holds the full time, as Update restores it when a lock
// ends.
void GameManager::PressButton() {
    isPushReload = true;
    Sound::PlaySE("pyoko", 1);
}

void GameManager::OnClickHintButton() {
    if (ButtonsLocked()) return;
    PressButton();
    ChangeScene("HintScene");
}

void GameManager::OnClickLeftButton() {
    if (ButtonsLocked()) return;
    PressButton();
    // At the first room the press still sounds and starts the lock, but no fade begins.
    if (UserData::nowRoomNumber <= 1) return;
    UserData::nowRoomNumber -= 1;
    ChangeRoom(UserData::nowRoomNumber);
}

void GameManager::OnClickRightButton() {
    if (ButtonsLocked()) return;
    PressButton();
    if (UserData::nowRoomNumber >= kRoomCount) return;
    UserData::nowRoomNumber += 1;
    ChangeRoom(UserData::nowRoomNumber);
}

void GameManager::OnClickDownButton() {
    if (ButtonsLocked()) return;
    PressButton();
    // Down steps back one level at a time: second close-up to first, first close-up to room, and
    // only then from room to room.
    if (UserData::isDetail && !UserData::isDetail2) {
        HideDetail();
        HidePopup();
        return;
    }
    if (UserData::isDetail2) {
        HideDetail2();
        return;
    }
    // Rooms 1 and 3 lead to each other; the other ways run in one direction, such as 7 to 6 to 4.
    // Rooms 2, 4 and 5 have no entry, so there the press changes nothing.
    int to = 0;
    switch (UserData::nowRoomNumber) {
        case 1: to = 3; break;
        case 3: to = 1; break;
        case 6: to = 4; break;
        case 7: to = 6; break;
        case 8: to = 2; break;
        default: return;
    }
    UserData::nowRoomNumber = to;
    ChangeRoom(to);
}

// --- the bag ---

int GameManager::SlotItem(int slot) {
    // An invalid number is only reported as 0, not erased. GetItem therefore treats that slot as
    // free and writes over it.
    int n = UserData::GetItemNumber(slot);
    if (n == 0 || ItemSetting::IsValidItem(n)) return n;
    SDL_Log("bag slot %s holds %d, which is no item: shown empty", UserData::Key("Item", slot).c_str(), n);
    return 0;
}

// Counts the slots afresh instead of adding or subtracting, so the stored counters cannot drift.
// Five items give ItemCount 5 and ItemMax false; a sixth makes ItemMax true. Values are written
// only when they differ.
void GameManager::SyncBagCounters() {
    int count = 0;
    for (int s = 1; s <= maxItemCount; ++s)
        if (SlotItem(s) != 0) ++count;
    itemCount = count;
    if (UserData::GetInt("ItemCount") != count) UserData::SetInt("ItemCount", count);
    bool full = count == maxItemCount;
    if (UserData::GetFlag("ItemMax") != full) UserData::SetFlag("ItemMax", full);
}

// Draws purely from the slots and selectedItem, so it has to be called after either changes.
// Without itemSetting all six pictures stay hidden.
void GameManager::SetItemBagImage() {
    for (int s = 1; s <= maxItemCount; ++s) {
        eng::ObjRef item = (*GO)["Item_" + std::to_string(s)];
        eng::ObjRef select = (*GO)["ItemSelect_" + std::to_string(s)];
        int n = SlotItem(s);
        if (n != 0 && itemSetting) {
            ItemSettingBase row = itemSetting->GetItemData(n);
            SetSprite(item, iconAtlasSprite.get(), row.itemImage);
            item.SetActive(true);
            select.SetActive(n == UserData::selectedItem);
        } else {
            item.SetActive(false);
            select.SetActive(false);
        }
    }
}

void GameManager::OnClickItemBag(int _buttonNumber) {
    if (UserData::isAnimation) return;
    int n = SlotItem(_buttonNumber);
    if (n != 0) {
        // The first tap on an item selects it, and a second tap opens its popup. popItemNumber is
        // set before OpenPopup because the popup's controller reads it to choose the picture.
        if (n == UserData::selectedItem) {
            popItemNumber = n;
            OpenPopup();
        } else {
            UserData::selectedItem = n;
        }
    } else {
        UserData::selectedItem = 0;
    }
    SetItemBagImage();
}

// With slots 3, 0, 5 the new item goes into slot 2. A full bag only gives false here; showing the
// full-bag popup is a separate call to IsItemMax.
bool GameManager::GetItem(int _itemNumber, bool _showPopup) {
    popItemNumber = _itemNumber;
    bool stored = false;
    for (int s = 1; s <= maxItemCount; ++s) {
        if (SlotItem(s) == 0) {
            UserData::SetItemNumber(s, _itemNumber);
            stored = true;
            break;
        }
    }
    SyncBagCounters();
    if (stored) {
        if (_showPopup) OpenPopup();
        SetItemBagImage();
    } else {
        SDL_Log("the bag is full: item %d was not stored", _itemNumber);
    }
    return stored;
}

// Opens the full-bag popup rather than testing anything. It does not set showPopup, so the arrows
// stay usable meanwhile.
void GameManager::IsItemMax() { GetWorld().Instantiate("Prefabs/Popup/Popup_ItemMax", popup.Get()); }

// With lostItem false the selected item is taken out of the bag; with true it stays in its slot
// and is merely deselected.
void GameManager::UseItem(bool lostItem) {
    if (UserData::selectedItem == 0) return;
    if (!lostItem) {
        LostItem(UserData::selectedItem);
    } else {
        UserData::selectedItem = 0;
        SetItemBagImage();
    }
}

// Empties only the first slot holding the number, so a duplicate would remain. The selection is
// dropped even if it was another item.
void GameManager::LostItem(int itemNumber) {
    for (int s = 1; s <= maxItemCount; ++s) {
        if (UserData::GetItemNumber(s) == itemNumber) {
            UserData::SetItemNumber(s, 0);
            break;
        }
    }
    SyncBagCounters();
    UserData::selectedItem = 0;
    SetItemBagImage();
}

// --- popups ---

void GameManager::OpenPopup() {
    // Clears the layer first so popups do not pile up. HidePopup also resets showPopup, which is
    // why the flag is set after it.
    HidePopup();
    GetWorld().Instantiate("Prefabs/Popup/Popup_GetItem", popup.Get());
    UserData::showPopup = true;
}

void GameManager::OpenPopupTutorial() {
    GetWorld().Instantiate("Prefabs/Popup/Popup_Tutorial1", popup.Get());
    UserData::showPopup = true;
}

void GameManager::HidePopup() {
    GetWorld().DestroyChildren(popup.Get());
    UserData::showPopup = false;
}

// --- tap texts ---

void GameManager::FillTapText(const TapTextSettingBase& row) {
    // The two layouts share one box, so showing one always hides the other.
    if (row.iconImage.empty()) {
        eng::SetText(normalTapTM, row.text);
        (*GO)["NormalText"].SetActive(true);
        (*GO)["IconText"].SetActive(false);
    } else {
        eng::SetText(iconTapTM, row.text);
        SetSprite((*GO)["Icon"], iconAtlasSprite.get(), row.iconImage);
        (*GO)["IconText"].SetActive(true);
        (*GO)["NormalText"].SetActive(false);
    }
    if (!row.se.empty()) Sound::PlaySE(row.se, 1);
}

void GameManager::ShowTapText(const std::string& _textId) {
    if (!tapTextSetting) return;
    bool found = false;
    tapTextData = tapTextSetting->GetTapTextData(_textId, &found);
    if (!found) return;
    // Kept apart from the current row because the keys of later pages are built from this first
    // id, not from the id of the page on show.
    baseId = _textId;
    tapTextCount = 0;
    FillTapText(tapTextData);
    (*GO)["TextArea"].SetActive(true);
}

// Also the tap handler of the text box: while the current row has a continuation it turns the
// page, and only the last page closes the box. HidePopup runs on each page turn, so an item popup
// opened by the previous page goes away.
void GameManager::HideTapText() {
    eng::ObjRef area = (*GO)["TextArea"];
    if (!area.ActiveSelf()) return;
    HidePopup();
    if (tapTextData.continuation) {
        ++tapTextCount;
        ChangeTapText(baseId);
        return;
    }
    tapTextCount = 0;
    area.SetActive(false);
}

void GameManager::ChangeTapText(const std::string& _baseId) {
    // ShowTapText starts the count at 0 and each tap adds 1 first, so the third tap on
    // "GetItemPropeller" asks for "GetItemPropellerContinuation3".
    std::string key = _baseId + "Continuation" + std::to_string(tapTextCount);
    bool found = false;
    TapTextSettingBase row = tapTextSetting ? tapTextSetting->GetTapTextData(key, &found) : TapTextSettingBase{};
    // Closing here keeps a gap in the text table from leaving the player on a page that never
    // ends.
    if (!found) {
        SDL_Log("continuation page missing: %s; closing the text box", key.c_str());
        tapTextData = {};
        tapTextCount = 0;
        (*GO)["TextArea"].SetActive(false);
        return;
    }
    tapTextData = row;
    FillTapText(tapTextData);
    // The flag follows the item: with a full bag nothing is given and the words can be heard again.
    if (tapTextData.id == "GetItemPropellerContinuation3" && GetItem(item::kBambooCopter, true))
        UserData::SetFlag("GetItemPropeller", true);
}

void GameManager::SetGameOver() { ChangeScene("GameOverScene"); }
