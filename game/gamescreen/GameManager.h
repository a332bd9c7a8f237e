#pragma once
// The game screen: room, close-up and popup layers, the arrows, the six-slot bag and the tap-text box.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Components.h"
#include "game/framework/AtlasSprite.h"
#include "game/tables/ItemSetting.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"
#include "game/gamescreen/SharedAtlas.h"
#include "game/tables/TapTextSetting.h"

class GameManager : public LayoutController {
public:
    static constexpr const char* kTune = "game";  // the music the screen plays
    void DeclareNames(NameList& names) override;
    GameManager();
    void OnActiveLayout() override;
    void Update(float dt) override;
    bool NeedsFrame() const override;  // the reload lock counting down, or a pause to answer

    // Operations for room and close-up controllers.
    void ChangeRoom(int _roomNumber);
    void ShowDetail(const std::string& _detailName);
    void HideDetail();
    void ShowDetailPop(const std::string& _detailName);
    void HideDetail2();
    void SetArrow(const std::string& _arrow);
    // Puts the item into the first empty slot; false when the bag is full and nothing was stored.
    bool GetItem(int _itemNumber, bool _showPopup);
    void IsItemMax();
    void UseItem(bool lostItem);
    void LostItem(int itemNumber);
    void ShowTapText(const std::string& _textId);
    void HideTapText();
    void ChangeTapText(const std::string& _baseId);
    void SetGameOver();

    void OnClickLeftButton();
    void OnClickRightButton();
    void OnClickDownButton();
    void OnClickHintButton();
    void OnClickItemBag(int _buttonNumber);
    void OpenPopup();
    void OpenPopupTutorial();
    void HidePopup();

    void FirstRoom();
    // The room the game screen opens on (a hint or a continued game keeps the room).
    static int EntryRoom();
    // Prepares that room's pictures while the screen fades to the game screen.
    static void PrepareEntryRoom(eng::World& world);
    void SetRoom();
    void SetItemBagImage();
    // Rewrites "ItemCount" and "ItemMax" from the six slots.
    void SyncBagCounters();
    // The item in a slot, 0 for an empty slot or a stored value that is no item (logged).
    static int SlotItem(int slot);

    eng::ObjRef room, detail, detail2, popup;
    std::array<eng::Button*, 7> itemButton{};
    NamedObjectsPtr GO;
    ItemSetting* itemSetting = nullptr;
    ItemSettingBase itemData;
    TapTextSetting* tapTextSetting = nullptr;
    TapTextSettingBase tapTextData;
    eng::ObjRef normalTapTM, iconTapTM, roomNameIM;
    float pastTime = 0.7f;
    static constexpr int maxItemCount = 6;
    int itemCount = 0;
    int popItemNumber = 0;
    std::string baseId;
    int tapTextCount = 0;

    static bool isPushReload;
    static std::unique_ptr<AtlasSprite> atlasSprite0, atlasSprite1, atlasSprite2, atlasSprite3, atlasSprite4,
        iconAtlasSprite;

    // The loaded atlas, or nullptr before the game screen has set up.
    static const AtlasSprite* Atlas(SharedAtlas atlas);

    static GameManager* Find();  // the controller on the object "GameManager", or nullptr
    // Once the game screen has set itself up (its first frame): rooms can change from then on.
    bool IsSetUp() const { return GO != nullptr; }

private:
    // While the screen fades to a view under layer: its pictures and texts, and the arrows, which
    // its set-up picks.
    void PrepareChange(const std::string& view, eng::Object* layer);

    static std::unique_ptr<AtlasSprite>& Slot(SharedAtlas atlas);
    bool ButtonsLocked() const;
    void PressButton();
    void FillTapText(const TapTextSettingBase& row);
};
