/*
 * Shows the how-to-play popup, whose two pages both exist from the start and are switched by one
 * tap handler. The layout pass sets the texts for players not using Japanese and prepares the
 * second page; clickCount then decides what a tap does.
 */
#include "game/screens/Tutorial1Controller.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/framework/Language.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(Tutorial1Controller);
void Tutorial1Controller::DeclareNames(NameList& names) {
    names.Objects({"Tutorial1", "Tutorial2", "ButtonTutorial", "Title1", "Body1", "Title2", "Body2"});
}

NamedObjectsPtr Tutorial1Controller::popupGO = std::make_shared<NamedObjects>();

Tutorial1Controller::Tutorial1Controller() {
    Handlers(this, {{"OnClickTutorial", &Tutorial1Controller::OnClickTutorial}});
}

void Tutorial1Controller::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    // The Japanese texts are those the popup was built with, so that language needs nothing here.
    if (!IsJapanese()) {
        eng::SetText((*popupGO)["Title1"], "How to play 1/2");
        eng::SetText((*popupGO)["Body1"],
                     "Tap anything that catches your eye.\nThe side arrows lead to the next room,\nand the down arrow "
                     "leads back.");
        eng::SetText((*popupGO)["Title2"], "How to play 2/2");
        eng::SetText((*popupGO)["Body2"],
                     "Found items go into the bag.\nTap one to select it,\nthen tap where to use it.\nTap it again to "
                     "look closer.");
    }
    // The second page is made while the first is read, not in the frame the tap shows it.
    GetWorld().PrepareObject((*popupGO)["Tutorial2"].Get());
}

void Tutorial1Controller::OnClickTutorial() {
    // The count before this tap picks the step: 0 turns the page, 1 stores TutorialFinish and
    // closes. A further tap finds 2 or more and does nothing.
    int was = clickCount;
    ++clickCount;
    if (was == 0) {
        (*popupGO)["Tutorial1"].SetActive(false);
        (*popupGO)["Tutorial2"].SetActive(true);
    } else if (was == 1) {
        UserData::SetFlag("TutorialFinish", true);
        Hide();
    }
}

void Tutorial1Controller::Hide() {
    // Cleared together with the popup, so the shared mark does not outlast it.
    UserData::showPopup = false;
    GetWorld().Destroy(GetObject());
}
