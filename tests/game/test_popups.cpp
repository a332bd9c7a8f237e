// Popups as the player sees them: never drawn with their view file's defaults, and laid out without
// empty bands, in Japanese and in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "PopupPlaces.h"
#include "engine/core/Components.h"
#include "engine/render/TextMeasure.h"
#include "game/ads/AdController.h"
#include "game/services/Settings.h"
#include "game/tables/ItemSetting.h"
#include "game/tables/Items.h"

namespace {

class Popups : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        AdController::ResetForTests();
    }
    void TearDown() override {
        AdController::ResetForTests();
        Settings::LoadFromJson(nlohmann::json::object(), nlohmann::json::object(), "");
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        GameFixture::TearDown();
    }

    eng::Object* Live(const std::string& name) {
        for (eng::Object* o : world->FindAll(name))
            if (!o->IsDestroyed()) return o;
        return nullptr;
    }

    // What a drawn popup shows that its set-up did not put there: an empty text box, or the item
    // popup's placeholder picture where another item was asked for.
    std::string Defaults(eng::Object* popup) {
        std::string found;
        std::function<void(eng::Object*)> walk = [&](eng::Object* o) {
            if (!o->ActiveSelf()) return;
            if (auto* t = o->GetComponent<eng::Text>(); t && t->text.empty()) found += " empty " + o->Name();
            for (const auto& c : o->Children()) walk(c.get());
        };
        walk(popup);
        if (popup->Name() == "Popup_GetItem") {
            auto* s = popup->Find("Item")->GetComponent<eng::Sprite>();
            const std::string want = "ItemGet_" + std::to_string(GameManager::Find()->popItemNumber);
            if (!s->asset || s->asset->name != want) found += " picture " + (s->asset ? s->asset->name : "none");
        }
        return found;
    }

    // Frame by frame from the action that opens it: whenever the popup is drawn, it shows what it was
    // set up with; it is drawn within two frames, and checked in its first drawn frame.
    void ExpectFirstDrawnFrameIsSetUp(const std::string& where, const std::string& name) {
        for (int frame = 0; frame < 180; ++frame) {
            if (eng::Object* p = Live(name); p && world->Drawn(p)) {
                EXPECT_EQ(Defaults(p), "") << where << ": " << name << " drawn with its defaults";
                return;
            }
            Step();
        }
        ADD_FAILURE() << where << ": " << name << " never drawn";
    }
};

struct Opening {
    const char* popup;
    std::function<void(Popups&)> open;
};

// Every way a popup opens, each checked in both languages.
const std::vector<Opening>& Openings() {
    static const std::vector<Opening> openings = {
        {"Popup_GetItem",
         [](Popups& t) {
             // Found in room 1: the handkerchief is the picture's placeholder, its name is not.
             t.EnterGame();
             t.Tap("Coat");
         }},
        {"Popup_GetItem",
         [](Popups& t) {
             // Looked at from the bag: another picture than the placeholder.
             UserData::SetItemNumber(1, item::kRod);
             t.EnterGame();
             t.Tap("ItemBag_1");
             t.Tap("ItemBag_1");
         }},
        {"Popup_ItemMax",
         [](Popups& t) {
             for (int s = 1; s <= 6; ++s) UserData::SetItemNumber(s, s + 4);
             t.EnterGame();
             t.Tap("Coat");
         }},
        {"Popup_Tutorial1", [](Popups& t) { t.EnterGame(false); }},
        {"Popup_Continue",
         [](Popups& t) {
             UserData::SetFlag("GameStart", true);
             t.EnterScene("TitleScene");
             t.Tap("ButtonStart");
         }},
        {"Popup_Review",
         [](Popups& t) {
             // The third visit asks at the end of the logo's drop-in.
             UserData::SetInt("PlayCount", 2);
             t.world->LoadScene("TitleScene");
         }},
        {"Popup_Synopsis",
         [](Popups& t) {
             t.EnterScene("MangaScene");
             t.Tap("ButtonSynopsis");
         }},
        {"Popup_ShowMovie",
         [](Popups& t) {
             t.EnterScene("HintScene");
             t.Tap("ButtonHintSecond");
         }},
        {"Popup_NoMovie",
         [](Popups& t) {
             Settings::Load(ESCAPE_CONTENT_DIR, ESCAPE_SOURCE_DIR "/tests/play/data/no_video.json");
             t.EnterScene("MovieAdBeforeScene");
             t.Tap("ButtonOk");
         }},
    };
    return openings;
}

class PopupOpening : public Popups, public ::testing::WithParamInterface<std::tuple<const char*, size_t>> {};

TEST_P(PopupOpening, NoPopupIsEverDrawnWithItsDefaults) {
    const auto& [language, index] = GetParam();
    const Opening& o = Openings()[index];
    Initializer::language = language;
    o.open(*this);
    ExpectFirstDrawnFrameIsSetUp(language, o.popup);
    if (eng::Object* p = Live(o.popup)) world->Destroy(p);  // its controller's count goes with it
    Step();
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupOpening,
                         ::testing::Combine(::testing::Values("Japanese", "English"),
                                            ::testing::Range(size_t(0), Openings().size())),
                         [](const auto& info) {
                             const size_t index = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_" + std::to_string(index) + "_" +
                                    Openings()[index].popup;
                         });

// The popups laid out as a column: no band of bare paper between their rows, the rows in the middle
// of the paper and inside it, whatever the line count of their text.
TEST_F(Popups, ColumnPopupsLeaveNoEmptyBand) {
    for (const char* language : {"Japanese", "English"}) {
        Initializer::language = language;
        for (const PopupPlace& c : PopupPlaces()) {
            if (!c.column) continue;
            if (c.scene == std::string("GameScene")) UserData::SetFlag("TutorialFinish", true);
            EnterScene(c.scene);
            eng::Object* p = world->Instantiate(std::string("Prefabs/Popup/") + c.popup, nullptr);
            ASSERT_NE(p, nullptr) << c.popup;
            Step(2);
            const std::string where = std::string(language) + " " + c.popup;
            eng::Object* frame = p->Find("Frame");
            auto* fs = frame->GetComponent<eng::Sprite>();
            const float top = frame->position.y + fs->height / 2, bottom = frame->position.y - fs->height / 2;
            // The vertical extent of each thing drawn on the paper: a text by its laid-out lines.
            std::vector<std::pair<float, float>> spans;  // top, bottom
            for (const auto& child : p->Children()) {
                eng::Object* o = child.get();
                if (o == frame || o->Name() == "Dim" || !o->ActiveSelf()) continue;
                if (o->Name() == "ButtonClose" && c.popup == std::string("Popup_GetItem")) continue;  // on the band
                float h = 0;
                if (auto* t = o->GetComponent<eng::Text>())
                    h = eng::MeasureTextBox(t->text, t->Box()).height;
                else if (auto* s = o->GetComponent<eng::Sprite>())
                    h = s->height * o->scale.y;
                if (h > 0) spans.emplace_back(o->position.y + h / 2, o->position.y - h / 2);
            }
            ASSERT_GE(spans.size(), 2u) << where;
            std::sort(spans.begin(), spans.end(), [](auto& a, auto& b) { return a.first > b.first; });
            const float above = top - spans.front().first, below = spans.back().second - bottom;
            EXPECT_GE(above, 60) << where << ": content on the header strip";
            EXPECT_GE(below, 40) << where << ": content on the bottom edge";
            if (c.popup == std::string("Popup_GetItem")) {
                EXPECT_LE(above, 170) << where << ": bare paper under the band";
                EXPECT_LE(below, 110) << where << ": bare paper under the name";
            } else {
                // Beyond the note's wooden strip (124) and its bottom edge (92), as much paper above as below.
                EXPECT_NEAR(above - 124, below - 92, 40) << where << ": the content sits off the frame's middle";
            }
            float lowest = spans.front().second;
            for (size_t i = 1; i < spans.size(); ++i) {
                EXPECT_LE(lowest - spans[i].first, 80) << where << ": a gap above the row at " << spans[i].first;
                lowest = std::min(lowest, spans[i].second);
            }
            world->Destroy(p);
            Step();
        }
    }
}

}  // namespace
