// The item table, combining, the items-full popup and English lookups of items and tap texts.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/gamescreen/GetItemController.h"
#include "game/tables/Items.h"

namespace {

using Items = GameFixture;

// Opens the popup for a bag slot: the first click selects the slot and the second one, on the
// selected slot, asks for the popup, which is there after two frames. The slot stays selected
// afterwards, so a test has to click the partner's slot before combining. Returns null when no
// popup came up.
GetItemController* OpenPopupFor(Items& t, GameManager* gm, int slot) {
    gm->OnClickItemBag(slot);
    gm->OnClickItemBag(slot);
    t.Step(2);
    eng::Object* p = t.world->FindObject("Popup_GetItem");
    return p ? p->GetComponent<GetItemController>() : nullptr;
}

TEST_F(Items, TableRowsAndPairs) {
    ItemSetting table;
    EXPECT_EQ(table.itemSetting.size(), 27u);
    for (int n = 1; n <= 27; ++n) {
        ItemSettingBase r = table.GetItemData(n);
        EXPECT_EQ(r.itemNumber, n);
        EXPECT_EQ(r.itemImage, "Item_" + std::to_string(n));
        EXPECT_EQ(r.itemGetImage, "ItemGet_" + std::to_string(n));
        // These four rows are the halves of two pairs: 2 and 3 make 4, 14 and 17 make 18.
        // synthesisNumber names the partner and completionNumber the result; a row outside the
        // pairs has -1 as its partner.
        bool pair = n == 2 || n == 3 || n == 14 || n == 17;
        EXPECT_EQ(r.isSynthesis, pair) << n;
        if (!pair) {
            EXPECT_EQ(r.synthesisNumber, -1) << n;
        }
    }
    EXPECT_EQ(table.GetItemData(2).synthesisNumber, 3);
    EXPECT_EQ(table.GetItemData(3).completionNumber, 4);
    EXPECT_EQ(table.GetItemData(17).synthesisNumber, 14);
    EXPECT_EQ(table.GetItemData(14).completionNumber, 18);
    EXPECT_EQ(table.GetItemData(27).itemName, "お宝…？");
}

TEST_F(Items, EnglishRowsKeepTheJapaneseFieldsButTheName) {
    Initializer::language = "English";
    ItemSetting table;
    ItemSettingBase r = table.GetItemData(2);
    EXPECT_EQ(r.itemName, "Wet handkerchief");
    EXPECT_TRUE(r.isSynthesis);
    EXPECT_EQ(r.synthesisNumber, 3);
    EXPECT_EQ(r.itemGetImage, "ItemGet_2");
    // The language is read at each lookup, not when the table is built, so the same table object
    // answers in the new language.
    Initializer::language = "French";  // any language but Japanese
    EXPECT_EQ(table.GetItemData(14).itemName, "Bamboo stick");
}

TEST_F(Items, TapTextsInEnglishPageAndSoundLikeJapanese) {
    TapTextSetting table;
    Initializer::language = "English";
    TapTextSettingBase clear = table.GetTapTextData("QuestClear");
    EXPECT_EQ(clear.text, "Correct!");
    EXPECT_EQ(clear.se, "answer");
    TapTextSettingBase page = table.GetTapTextData("GetItemPropellerContinuation3");
    EXPECT_EQ(page.id, "GetItemPropellerContinuation3");
    EXPECT_EQ(page.se, "fanfare");
    EXPECT_FALSE(page.continuation);
    // The first propeller page announces another one, while page 3 above does not and so ends the
    // chain.
    EXPECT_TRUE(table.GetTapTextData("GetItemPropeller").continuation);
    EXPECT_EQ(table.GetTapTextData("GetItemHandkerchief").se, "item_get");
    // Starts as true so that the check below proves that the lookup itself writes false for an
    // unknown key.
    bool found = true;
    table.GetTapTextData("NoSuchKey", &found);
    EXPECT_FALSE(found);
}

// The bag starts as 2, 3, 5 in slots 1 to 3, with the popup open for item 2. Its partner is 3, so
// neither item 2 itself nor item 5 may change anything. With slot 2 selected, slot 1 becomes 4 and
// slot 2 becomes 0. Slot 3 keeps its 5, because items do not move up to fill a gap, and the count
// falls from 3 to 2.
TEST_F(Items, CombiningNeedsThePartnerSelected) {
    UserData::SetItemNumber(1, item::kWetHandkerchief);
    UserData::SetItemNumber(2, item::kAshButton);
    UserData::SetItemNumber(3, item::kCupNoodles);
    GameManager* gm = EnterGame();
    GetItemController* popup = OpenPopupFor(*this, gm, 1);
    ASSERT_NE(popup, nullptr);
    popup->ItemSynthesis();  // the handkerchief itself is selected
    EXPECT_EQ(UserData::GetItemNumber(1), 2);
    gm->OnClickItemBag(3);  // a wrong partner
    popup->ItemSynthesis();
    EXPECT_EQ(UserData::GetItemNumber(2), 3);
    gm->OnClickItemBag(2);
    popup->ItemSynthesis();
    EXPECT_EQ(UserData::GetItemNumber(1), 4);
    EXPECT_EQ(UserData::GetItemNumber(2), 0);
    EXPECT_EQ(UserData::GetItemNumber(3), 5);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 2);
    EXPECT_TRUE(UserData::GetFlag("ItemSynthesis4Get"));
    EXPECT_EQ(gm->popItemNumber, 4);
    EXPECT_EQ(gm->tapTextData.id, "SynthesisItemButton");
    EXPECT_TRUE(UserData::showPopup);  // the result's popup
}

// The picture answers every tap: a tap with the wrong partner selected does not hold back the
// right one half a second later.
TEST_F(Items, ThePictureCombinesOnASecondTapHalfASecondLater) {
    UserData::SetItemNumber(1, item::kWetHandkerchief);
    UserData::SetItemNumber(2, item::kAshButton);
    GameManager* gm = EnterGame();
    ASSERT_NE(OpenPopupFor(*this, gm, 1), nullptr);
    StepSeconds(0.4f);
    Tap("Item");  // the handkerchief itself is selected: nothing
    EXPECT_EQ(UserData::GetItemNumber(1), 2);
    Tap("ItemBag_2");
    // Half a second is shorter than the one-second lock that ClickEvent keeps on the same object
    // (see test_idle_game.cpp). If the picture were under that lock, its second tap would be
    // ignored and the bag would still hold 2 and 3.
    StepSeconds(0.5f);
    Tap("Item");
    EXPECT_EQ(UserData::GetItemNumber(1), 4);
    EXPECT_EQ(UserData::GetItemNumber(2), 0);
}

// All six slots are taken, so the result has room only because its two halves leave. Here the
// popup belongs to slot 2 (item 17) and the partner 14 is in slot 1, yet 18 ends up in slot 1: the
// place does not follow the slot whose popup is open. Six items less two plus one leaves 5, which
// also clears ItemMax.
TEST_F(Items, CombiningInAFullBagNeverLosesAnItem) {
    int items[] = {14, 17, 5, 6, 9, 22};
    for (int s = 1; s <= 6; ++s) UserData::SetItemNumber(s, items[s - 1]);
    GameManager* gm = EnterGame();
    EXPECT_TRUE(UserData::GetFlag("ItemMax"));
    GetItemController* popup = OpenPopupFor(*this, gm, 2);
    gm->OnClickItemBag(1);
    popup->ItemSynthesis();
    EXPECT_EQ(UserData::GetItemNumber(1), 18);
    EXPECT_EQ(UserData::GetItemNumber(2), 0);
    EXPECT_TRUE(UserData::GetFlag("SynthesisItemBrush"));
    EXPECT_FALSE(UserData::GetFlag("ItemMax"));
    EXPECT_EQ(UserData::GetInt("ItemCount"), 5);
}

TEST_F(Items, ItemsFullPopupInBothLanguages) {
    for (const char* lang : {"Japanese", "English"}) {
        Initializer::language = lang;
        GameManager* gm = EnterGame();
        gm->IsItemMax();
        // This notice does not set showPopup, unlike the popup for a combined item.
        EXPECT_FALSE(UserData::showPopup);
        Step(2);
        eng::Object* text = world->FindObject("Popup_ItemMax")->FindDeep("Text");
        EXPECT_EQ(text->GetComponent<eng::Text>()->text, std::string(lang) == "Japanese"
                                                             ? "アイテムがいっぱいで\n入手できません"
                                                             : "Your bag is full,\nso you can't take this.");
        // The popup is removed and a frame run before the next language, so that FindObject cannot
        // pick up the old one with its Japanese text.
        world->Destroy(world->FindObject("Popup_ItemMax"));
        Step();
    }
}

TEST_F(Items, AMissingContinuationPageClosesTheBox) {
    GameManager* gm = EnterGame();
    // The last field promises a continuation page that is in neither table. The text goes into
    // both the Japanese and the English one, so the first page is found in either language.
    gm->tapTextSetting->tapTextSetting["Broken"] = {"", 0, "first page", "", "", true};
    gm->tapTextSetting->english["Broken"] = "first page";
    gm->ShowTapText("Broken");
    EXPECT_TRUE(Active("TextArea"));
    gm->HideTapText();  // "BrokenContinuation1" does not exist
    EXPECT_FALSE(Active("TextArea"));
    // The page counter has to return to 0 as well, or the next text would not start counting from
    // its first page.
    EXPECT_EQ(gm->tapTextCount, 0);
}

}  // namespace
