/*
 * Drives two popups: one shows an item and combines it with a partner when its picture is tapped,
 * the other says the bag is full. The item popup takes its number from GameManager::popItemNumber,
 * which must be set before the popup is set up. Combining goes back through GameManager, which
 * swaps the two items for the result and opens a new popup for it.
 */
#include "game/gamescreen/GetItemController.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/framework/Language.h"
#include "game/framework/PopupColumn.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(GetItemController);
REGISTER_COMPONENT(ItemMaxController);
void GetItemController::DeclareNames(NameList& names) {
    names.Objects({"Item", "ItemName"})
        .SpriteRange(SharedAtlasPath(SharedAtlas::Icon), "ItemGet_", 1, ItemSetting::kItemCount)
        .TapTexts({"SynthesisItemButton", "SynthesisItemBrush"});
}
void ItemMaxController::DeclareNames(NameList& names) { names.Objects({"Frame", "Text", "ButtonClose"}); }

// Static and replaced at each set-up, so it describes the popup set up last.
NamedObjectsPtr GetItemController::popupGO = std::make_shared<NamedObjects>();
NamedObjectsPtr ItemMaxController::popupGO = std::make_shared<NamedObjects>();

GetItemController::GetItemController() { Handlers(this, {{"Hide", &GetItemController::Hide}}); }

void GetItemController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    gameManager = GameManager::Find();
    if (auto* s = GetWorld().FindObject("ItemSetting")) itemSetting = s->GetComponent<ItemSetting>();
    itemImage = (*popupGO)["Item"];
    itemName = (*popupGO)["ItemName"];
    if (gameManager) ChangeImage(gameManager->popItemNumber);
}

void GetItemController::ChangeImage(int _itemNumber) {
    if (!itemSetting) return;
    itemData = itemSetting->GetItemData(_itemNumber);
    // The large picture is found by number, "ItemGet_7" for item 7, whereas the bag uses the row's
    // itemImage.
    SetSprite(itemImage, GameManager::iconAtlasSprite.get(), "ItemGet_" + std::to_string(_itemNumber));
    eng::SetText(itemName, itemData.itemName);
    // A plain click handler, not a guarded scene tap: the player selects the partner in the bag and
    // taps the picture again at once. Each combinable picture shown attaches one more.
    if (eng::Object* picture = itemImage.Get(); picture && itemData.isSynthesis) {
        if (!picture->GetComponent<eng::HitArea>()) picture->AddComponent<eng::HitArea>();
        auto* click = picture->GetComponent<eng::ClickHandler>();
        if (!click) click = picture->AddComponent<eng::ClickHandler>();
        click->Add([this] { ItemSynthesis(); });
    }
}

void GetItemController::ItemSynthesis() {
    // Nothing happens unless the partner is the item selected in the bag.
    if (!gameManager || UserData::selectedItem != itemData.synthesisNumber) return;
    Hide();
    int result = itemData.completionNumber;
    // Both parts leave before the result is stored, so a full bag has room: six items drop to
    // four, then rise to five. The numbers come from itemData because LostItem clears the
    // selection.
    gameManager->LostItem(itemData.itemNumber);
    gameManager->LostItem(itemData.synthesisNumber);
    gameManager->GetItem(result, true);
    UserData::SetFlag(UserData::Key("ItemSynthesis", result, "Get"), true);
    gameManager->popItemNumber = result;
    // The texts come after Hide, which switches the text box off.
    if (result == item::kButton) gameManager->ShowTapText("SynthesisItemButton");
    if (result == item::kBrush) {
        UserData::SetFlag("SynthesisItemBrush", true);
        gameManager->ShowTapText("SynthesisItemBrush");
    }
    ChangeImage(result);
}

// Switches the box off directly, because HideTapText might turn to the next page instead. Clearing
// showPopup frees the screen's buttons.
void GetItemController::Hide() {
    if (gameManager) (*gameManager->GO)["TextArea"].SetActive(false);
    UserData::showPopup = false;
    GetWorld().Destroy(GetObject());
}

ItemMaxController::ItemMaxController() { Handlers(this, {{"Hide", &ItemMaxController::Hide}}); }

void ItemMaxController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    if (auto* t = (*popupGO)["Text"].Component<eng::Text>())
        t->text = IsJapanese() ? "アイテムがいっぱいで\n入手できません" : "Your bag is full,\nso you can't take this.";
    StackOnFrame((*popupGO)["Frame"], {{{(*popupGO)["Text"]}}, {{(*popupGO)["ButtonClose"]}, 44}});
}

// Leaves showPopup alone, matching IsItemMax, which never sets it.
void ItemMaxController::Hide() { GetWorld().Destroy(GetObject()); }
