#pragma once
// The two-page how-to-play popup: the first tap turns the page, the second closes it for good.
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class Tutorial1Controller : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    Tutorial1Controller();
    void OnActiveLayout() override;
    void OnClickTutorial();
    void Hide();

    static NamedObjectsPtr popupGO;
    int clickCount = 0;
};
