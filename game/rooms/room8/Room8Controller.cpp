/*
 * Handles a room where a paper screen is torn and a mouse trades a dish for a gold coin. Taps
 * start short animations, and the saved flags let Rules rebuild the finished scene on later
 * visits. The end of each animation therefore has to agree with the rule for its flag.
 */
#include "game/rooms/room8/Room8Controller.h"

#include "game/services/Sound.h"
#include "game/services/UserData.h"
#include "game/tables/Items.h"

REGISTER_COMPONENT(Room8Controller);

TapTable Room8Controller::Taps() {
    // Shared by the taps that change the room or open a close-up, so these wait for a running
    // animation.
    constexpr TapOptions guarded{.waitsForAnimation = true};
    return {
        {"FloorHole",
         [this] {
             UserData::nowRoomNumber = 2;
             gameManager->ChangeRoom(2);
         },
         guarded},
        {"WoodBox", [this] { gameManager->ShowDetail("MouseBox"); }, guarded},
        {"Shouji2", [this] { gameManager->ShowDetail("Shouji"); }, guarded},
        {"Tansu", [this] { gameManager->ShowDetail("Tansu"); }, guarded},
        {"Shouji1", [this] { OnClickShouji(); }},
        {"Still", [this] { StillFadeOut(); }},
        {"Mouse1", [this] { UseItemGold(); }},
        {"Fukidashi2", [this] { GetItemDish(); }},
        {"Mouse2",
         [this] {
             // The mouse has nothing to say until its dish has been taken.
             if (UserData::GetFlag("GetItemDish")) gameManager->ShowTapText("OnClickMouse");
         }},
    };
}

// The UseItemGold rule puts Mouse2 at kMouseOffer, the same point where MouseAnimation ends, so
// both show one scene. The GetItemDish rule comes later because it hides the Fukidashi2 that
// UseItemGold shows.
FlagRules Room8Controller::Rules() {
    return {
        When("OnClickShouji").Hide("Shouji1").Show("Shouji2"),
        When("UseItemGold")
            .Hide("Mouse1")
            .Show("Mouse2")
            .Place("Mouse2", kMouseOffer)
            .Hide("Fukidashi1")
            .Show("Fukidashi2"),
        When("GetItemDish").Hide("Fukidashi2"),
    };
}

void Room8Controller::MoreNames(NameList& names) {
    names.Objects({"MouseShadow"}).TapTexts({"UseItemGoldBefore", "GetItemDish", "OnClickMouse"}).Clips({"Katudon"});
}

void Room8Controller::OnClickShouji() {
    Sound::PlaySE("Katudon", 1);
    eng::ObjRef still = Named("Still");
    still.SetActive(true);
    // The flag and the picture swap wait until the still has fully faded in, so the screen changes
    // behind it. If the fade is cut off, the flag is not set and Shouji1 can be tapped again.
    PlayBlocking(eng::Tween::Fade(still, 1, 1.0f), [this] {
        UserData::SetFlag("OnClickShouji", true);
        ChangeImagesByFlag();
    });
}

void Room8Controller::StillFadeOut() {
    // The completion callback keeps its own copy of this reference and does not use the
    // controller.
    eng::ObjRef still = Named("Still");
    still.SetActive(true);
    // Not blocking: the still fading out does not hold the player in the room.
    eng::Tween::Fade(still, 0, 1.0f).OnComplete([still] { still.SetActive(false); });
}

void Room8Controller::UseItemGold() {
    // The mouse asks for the coin in its bubble.
    if (!UseSelected(item::kGoldCoin, "UseItemGold", nullptr, [this] { Named("Fukidashi1").SetActive(true); })) return;
    MouseAnimation();
}

void Room8Controller::MouseAnimation() {
    eng::ObjRef mouse = Named("Mouse2");
    eng::ObjRef shadow = Named("MouseShadow");
    Named("Fukidashi1").SetActive(false);
    // Mouse1 is swapped for Mouse2 by hand because this path does not refresh the pictures by
    // flag.
    Named("Mouse1").SetActive(false);
    mouse.SetActive(true);
    // Off its box with a hop, a drop to the floor, a pause, then over to the player.
    auto seq = eng::Sequence::Create(mouse);
    // The steps run in order and take 0.5 + 0.2 + 0.5 + 0.5 + 0.8 = 2.5 seconds. The shadow
    // appears after the landing, since the mouse is in the air before that.
    seq.AppendInterval(0.5f)
        .Append(eng::Tween::LocalMove(mouse, kMouseHop, 0.2f))
        .Append(eng::Tween::LocalMove(mouse, kMouseLanding, 0.5f))
        .AppendCallback([shadow] { shadow.SetActive(true); })
        .AppendInterval(0.5f)
        .Append(eng::Tween::LocalMove(mouse, kMouseOffer, 0.8f));
    // The bubble with the dish comes up last, so the dish cannot be tapped while the mouse is
    // still on its way.
    PlayBlocking(seq, [this] { Named("Fukidashi2").SetActive(true); });
}

void Room8Controller::GetItemDish() {
    if (PickUp(item::kRedDish, "GetItemDish", false)) ChangeImagesByFlag();
}
