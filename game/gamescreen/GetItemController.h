/*
 * Declares two popups that fill themselves in OnActiveLayout and remove themselves in Hide. Each
 * class keeps its named objects in a static member, so instances of one class share a single set.
 */
#pragma once
// The item popup (picture and name; combining two items) and the items-full popup.
#include "game/gamescreen/GameManager.h"
#include "game/framework/LayoutController.h"

class GetItemController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    GetItemController();
    void OnActiveLayout() override;
    void ChangeImage(int _itemNumber);
    void ItemSynthesis();
    void Hide();
    void OnClickEvent() { ItemSynthesis(); }
    void View(int) {}

    static NamedObjectsPtr popupGO;
    GameManager* gameManager = nullptr;
    ItemSetting* itemSetting = nullptr;
    // Describes the item now on show; ChangeImage replaces it, and ItemSynthesis reads the partner
    // and the result from it.
    ItemSettingBase itemData;
    eng::ObjRef itemImage, itemName;
};

class ItemMaxController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    ItemMaxController();
    void OnActiveLayout() override;
    void Hide();
    void View() {}
    static NamedObjectsPtr popupGO;
};
