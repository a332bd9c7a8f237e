// Screen layout: no advertisement covers a control or a popup's text on a screen where both can be
// shown, the tap-text box leaves the arrows and the bag free, no arrow lies over a room's or a
// close-up's tap target, the safe area is honoured, and the title's rows and the hint screen's
// sheets and popups sit where they read well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "PopupPlaces.h"
#include "engine/core/Components.h"
#include "engine/render/TextMeasure.h"
#include "game/ads/AdController.h"
#include "game/framework/ClickEvent.h"
#include "game/hints/HintManager.h"
#include "game/services/Settings.h"

namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The world-space bounds of a box of size w x h centred at (ox, oy) on the object.
Box Bounds(eng::World& world, const eng::Object* o, float w, float h, float ox = 0, float oy = 0) {
    eng::Affine m = world.WorldTransform(o);
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            float x, y;
            m.Apply(ox + sx * w, oy + sy * h, &x, &y);
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.bottom = std::min(b.bottom, y);
            b.top = std::max(b.top, y);
        }
    return b;
}

bool InsideAdLayer(const eng::Object* o) {
    for (; o; o = o->Parent())
        if (o->Name() == "AdController") return true;
    return false;
}

bool IsControl(const eng::Object* o) {
    return o->GetComponent<eng::Button>() || o->GetComponent<eng::ClickHandler>() ||
           o->GetComponent<OnPointerClickEvent>() || o->GetComponent<OnPointerPressEvent>() ||
           o->GetComponent<OnPointerUpEvent>();
}

class ScreenLayout : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        Step();
    }
    // Every active control and every shown text lies clear of the given advertisements, and so does
    // every picture of `whole` (a popup or a page) but a full-screen dimmer.
    void ExpectClear(const std::string& where, const std::vector<std::string>& ads,
                     const eng::Object* whole = nullptr) {
        for (const std::string& adName : ads) {
            eng::Object* ad = world->FindObject(adName);
            ASSERT_NE(ad, nullptr) << adName;
            auto* hit = ad->GetComponent<eng::HitArea>();
            ASSERT_NE(hit, nullptr) << adName;
            float w, h;
            hit->Size(&w, &h);
            Box adBox = Bounds(*world, ad, w, h, hit->offsetX, hit->offsetY);
            for (eng::Object* o : AllActive()) {
                if (InsideAdLayer(o)) continue;
                if (auto* a = o->GetComponent<eng::HitArea>(); a && IsControl(o)) {
                    float cw, ch;
                    a->Size(&cw, &ch);
                    // A tap area over the whole screen (a popup's "tap anywhere") stays reachable.
                    if (cw >= eng::CanvasMapping::kWidth && ch >= eng::CanvasMapping::kHeight) continue;
                    EXPECT_FALSE(Bounds(*world, o, cw, ch, a->offsetX, a->offsetY).Overlaps(adBox))
                        << where << ": control " << o->Name() << " lies under " << adName;
                }
                if (auto* t = o->GetComponent<eng::Text>(); t && !t->text.empty()) {
                    EXPECT_FALSE(Bounds(*world, o, t->width, t->height).Overlaps(adBox))
                        << where << ": text of " << o->Name() << " lies under " << adName;
                }
                auto* s = o->GetComponent<eng::Sprite>();
                if (s && s->asset && Within(o, whole) &&
                    !(s->width >= eng::CanvasMapping::kWidth && s->height >= eng::CanvasMapping::kHeight)) {
                    EXPECT_FALSE(Bounds(*world, o, s->width, s->height).Overlaps(adBox))
                        << where << ": picture " << o->Name() << " lies under " << adName;
                }
            }
        }
    }
    static bool Within(const eng::Object* o, const eng::Object* whole) {
        for (; whole && o; o = o->Parent())
            if (o == whole) return true;
        return false;
    }
    // Opens a popup under the screen's popup parent, checks it (each of its pages in turn) and
    // closes it again.
    void ExpectPopupClear(const std::string& parent, const std::string& popup, const std::vector<std::string>& ads,
                          const std::vector<std::string>& pages = {}) {
        eng::Object* p = world->Instantiate("Prefabs/Popup/" + popup, world->FindObject(parent));
        ASSERT_NE(p, nullptr) << popup;
        Step(2);
        ExpectClear(popup, ads, p);
        for (const std::string& page : pages) {
            for (const std::string& other : pages) {
                eng::Object* o = p->Find(other);
                ASSERT_NE(o, nullptr) << popup << "/" << other;
                o->SetActive(other == page);
            }
            ExpectClear(popup + "/" + page, ads, p);
        }
        world->Destroy(p);
        Step();
    }
    Box HitBox(eng::Object* o) {
        auto* a = o->GetComponent<eng::HitArea>();
        float w, h;
        a->Size(&w, &h);
        return Bounds(*world, o, w, h, a->offsetX, a->offsetY);
    }
    std::vector<eng::Object*> AllActive() {
        std::vector<eng::Object*> out, stack;
        for (auto& r : world->Roots()) stack.push_back(r.get());
        while (!stack.empty()) {
            eng::Object* o = stack.back();
            stack.pop_back();
            if (o->IsDestroyed() || !o->ActiveSelf()) continue;
            out.push_back(o);
            for (auto& c : o->Children()) stack.push_back(c.get());
        }
        return out;
    }
};

TEST_F(ScreenLayout, NoControlOrPopupTextLiesUnderAnAdShownWithIt) {
    UserData::SetFlag("TutorialFinish", true);
    EnterScene("TitleScene");
    ExpectClear("title", {"AdCompanyBanner"});
    ExpectPopupClear("Popup", "Popup_Continue", {"AdCompanyBanner"});
    ExpectPopupClear("Popup", "Popup_Review", {"AdCompanyBanner"});

    EnterScene("MangaScene");
    ExpectPopupClear("Popup", "Popup_Synopsis", {});

    // The game screen in every room, with its popups and an open tap text.
    const std::vector<std::string> gameAds = {"AdBannerTop", "AdBannerBottom"};
    GameManager* gm = EnterGame();
    for (int room = 1; room <= 8; ++room) {
        gm->ChangeRoom(room);
        Settle();
        ExpectClear("room " + std::to_string(room), gameAds);
    }
    gm->ShowTapText("GetItemHandkerchief");
    Step();
    ExpectClear("tap text", gameAds);
    ExpectPopupClear("PopupLayer", "Popup_GetItem", gameAds);
    ExpectPopupClear("PopupLayer", "Popup_ItemMax", gameAds);
    ExpectPopupClear("PopupLayer", "Popup_Tutorial1", gameAds, {"Tutorial1", "Tutorial2"});

    // The hint screen: the rectangle and the bottom strip can each be up with any panel or popup
    // (a reward arriving on a page shows the rectangle again).
    const std::vector<std::string> hintAds = {"AdRectangle", "AdBannerBottom"};
    EnterScene("HintScene");
    ExpectClear("hint menu", hintAds);
    for (const char* page : {"HintFirst", "HintSecond", "Answer"}) {
        for (const char* panel : {"HintMenu", "HintFirst", "HintSecond", "Answer"})
            world->FindObject(panel)->SetActive(std::string(panel) == page);
        if (std::string(page) == "Answer") world->FindObject("Image")->SetActive(true);  // stage 14's picture
        ExpectClear(page, hintAds, world->FindObject(page));
    }
    world->FindObject("Answer")->SetActive(false);
    world->FindObject("HintMenu")->SetActive(true);
    ExpectPopupClear("Popup", "Popup_Tutorial1", hintAds, {"Tutorial1", "Tutorial2"});
    ExpectPopupClear("Popup", "Popup_ShowMovie", hintAds);

    // The video gate keeps the top strip the game screen showed.
    EnterScene("MovieAdBeforeScene");
    ExpectClear("video gate", {"AdBannerTop"});
    ExpectPopupClear("Popup", "Popup_NoMovie", {"AdBannerTop"});

    EnterScene("ClearScene");
    ExpectClear("clear", {"AdCompanyBanner"});
}

// A popup is drawn above the banner strips (all shown at once here), so its dimmer darkens them too
// and a dimmed strip takes no tap; a popup without a dimmer leaves them tappable. A full-screen advertisement covers any
// popup, and its close button takes the tap.
TEST_F(ScreenLayout, APopupDimsTheBannersAndAFullScreenAdCoversThePopup) {
    UserData::SetFlag("TutorialFinish", true);
    const std::vector<std::string> banners = {"AdBannerTop", "AdBannerBottom", "AdCompanyBanner", "AdRectangle"};
    for (const PopupPlace& c : PopupPlaces()) {
        const std::string where = std::string(c.scene) + "/" + c.popup;
        EnterScene(c.scene);
        AdController::ShowBottomBanner();
        AdController::ShowTopBanner();
        AdController::ShowCompanyBanner();
        AdController::ShowRectangleBanner();
        eng::Object* popup = world->Instantiate(std::string("Prefabs/Popup/") + c.popup, world->FindObject(c.layer));
        ASSERT_NE(popup, nullptr) << where;
        Step(2);
        auto first = [&](const eng::Object* whole) {
            std::vector<eng::Object*> order = world->DrawOrder();
            for (size_t i = 0; i < order.size(); ++i)
                if (Within(order[i], whole)) return static_cast<long>(i);
            return -1L;
        };
        auto last = [&](const eng::Object* whole) {
            std::vector<eng::Object*> order = world->DrawOrder();
            long at = -1;
            for (size_t i = 0; i < order.size(); ++i)
                if (Within(order[i], whole)) at = static_cast<long>(i);
            return at;
        };
        eng::Object* dim = popup->Find("Dim");
        const bool dimmed = dim && dim->ActiveInHierarchy();
        for (const std::string& name : banners) {
            eng::Object* banner = world->FindObject(name);
            ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << name;
            EXPECT_LT(last(banner), first(popup)) << where << ": " << name << " is drawn over the popup";
            float x, y;
            world->HitCentre(banner, &x, &y);
            eng::Object* hit = world->HitTest(x, y);
            if (dimmed) {
                EXPECT_TRUE(Within(hit, popup)) << where << ": the dimmed " << name << " takes the tap";
            } else if (eng::Object* frame = popup->Find("Frame"); frame && !HitBox(banner).Overlaps(HitBox(frame))) {
                EXPECT_TRUE(hit && InsideAdLayer(hit)) << where << ": " << name << " is not tappable beside the popup";
            }
        }
        for (auto [show, card] : {std::pair{&AdController::ShowInterstitial, "AdInterstitial"},
                                  std::pair{&AdController::ShowCompanyAd, "AdCompanySpot"},
                                  std::pair{&AdController::ShowMovieAd, "AdVideo"}}) {
            show();
            Step();
            eng::Object* ad = world->FindObject(card);
            ASSERT_TRUE(ad && ad->ActiveInHierarchy()) << card;
            EXPECT_GT(first(ad), last(popup)) << where << ": the popup is drawn over " << card;
            eng::Object* close = ad->Find("AdClose");
            float x, y;
            world->HitCentre(close, &x, &y);
            EXPECT_EQ(world->HitTest(x, y), close) << where << ": " << card;
            world->QueuePointerDown(x, y);
            world->QueuePointerUp(x, y);
            Step();
            EXPECT_FALSE(ad->ActiveInHierarchy()) << where << ": " << card;
        }
        world->Destroy(popup);
        Step();
    }
}

// Every advertisement the game draws says so: an ad badge (a plate under the word) inside it, drawn
// above its picture.
TEST_F(ScreenLayout, EveryDrawnAdvertisementCarriesItsBadge) {
    AdController::ShowBottomBanner();
    AdController::ShowTopBanner();
    AdController::ShowCompanyBanner();
    AdController::ShowRectangleBanner();
    AdController::ShowInterstitial();
    AdController::ShowCompanyAd();
    AdController::ShowMovieAd();
    Step();
    const std::vector<eng::Object*> order = world->DrawOrder();
    const auto drawnAt = [&](const eng::Object* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
    for (const char* name : {"AdBannerTop", "AdBannerBottom", "AdCompanyBanner", "AdRectangle", "AdInterstitial",
                             "AdCompanySpot", "AdVideo"}) {
        eng::Object* ad = world->FindObject(name);
        ASSERT_TRUE(ad && ad->ActiveInHierarchy()) << name;
        eng::Object* badge = ad->FindDeep("AdLabel");
        ASSERT_TRUE(badge && badge->ActiveInHierarchy()) << name;
        auto* text = badge->GetComponent<eng::Text>();
        auto* plate = badge->GetComponent<eng::Sprite>();
        ASSERT_TRUE(text && plate && plate->asset) << name << ": the word needs its plate";
        EXPECT_EQ(text->text, "広告") << name;
        // Inside the advertisement's picture (a card's own picture for the full-screen ones).
        eng::Object* picture = ad->GetComponent<eng::Sprite>() ? ad : ad->Find("Card");
        ASSERT_NE(picture, nullptr) << name;
        auto* art = picture->GetComponent<eng::Sprite>();
        Box outer = Bounds(*world, picture, art->width, art->height),
            inner = Bounds(*world, badge, plate->width, plate->height);
        EXPECT_TRUE(inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
                    inner.top <= outer.top)
            << name << ": the badge leaves the advertisement";
        EXPECT_GT(drawnAt(badge), drawnAt(picture)) << name << ": the badge is drawn under the picture";
    }
}

// A dimmed screen under a popup shows each of its controls whole or not at all: none peeks out half
// from under the popup's frame, in either language.
TEST_F(ScreenLayout, NoControlShowsHalfUnderAPopupFrame) {
    for (const char* language : {"Japanese", "English"}) {
        Initializer::language = language;
        for (const PopupPlace& c : PopupPlaces()) {
            if (!c.framed || c.layer != std::string("Popup")) continue;  // the screens dimmed whole
            EnterScene(c.scene);
            eng::Object* p = world->Instantiate(std::string("Prefabs/Popup/") + c.popup, world->FindObject("Popup"));
            ASSERT_NE(p, nullptr) << c.popup;
            Step(2);
            eng::Object* frame = p->Find("Frame");
            auto* fs = frame->GetComponent<eng::Sprite>();
            const Box f = Bounds(*world, frame, fs->width, fs->height);
            for (eng::Object* o : AllActive()) {
                if (InsideAdLayer(o) || Within(o, p) || !IsControl(o) || !o->GetComponent<eng::HitArea>()) continue;
                float w, h;
                o->GetComponent<eng::HitArea>()->Size(&w, &h);
                if (w >= eng::CanvasMapping::kWidth && h >= eng::CanvasMapping::kHeight) continue;
                const Box b = HitBox(o);
                const bool covered = b.left >= f.left && b.right <= f.right && b.bottom >= f.bottom && b.top <= f.top;
                EXPECT_TRUE(covered || !b.Overlaps(f))
                    << language << " " << c.popup << ": " << o->Name() << " (" << b.bottom << ".." << b.top
                    << ") shows half under the frame (" << f.bottom << ".." << f.top << ")";
            }
            world->Destroy(p);
            Step();
        }
    }
}

// Each hint page, for every stage in both languages: the sheet holds its text (and the answer's
// picture) under its band, with no wide bare paper below it; the heading sits on the band and the
// menu button under the sheet, clear of the rectangle ad's place.
TEST_F(ScreenLayout, HintPagesFitTheirSheetToTheText) {
    const char* chain[] = {"UseItemButtonAsh",    "ShelfButtonQuestClear", "WindowBottomQuestClear",
                           "OnClickTrap",         "DoorQuestClear",        "GetItemSword",
                           "ShelfDoorQuestClear", "GetItemGrilledFish",    "GetItemHairRestorer",
                           "WoodBoxQuestClear",   "SynthesisItemBrush",    "UseItemBall",
                           "UseItemPropeller",    "ToolBoxQuestClear",     "UseItemKey",
                           "GetItemDish"};
    constexpr float kBand = 160, kMostBarePaper = 200, kRectangleAdTop = -450;
    auto box = [&](eng::Object* o) {  // a text by its laid-out lines, centred in its box
        if (auto* t = o->GetComponent<eng::Text>()) {
            eng::TextBox lines = t->Box();
            lines.height = 0;
            return Bounds(*world, o, t->width, eng::MeasureTextBox(t->text, lines).height);
        }
        auto* s = o->GetComponent<eng::Sprite>();
        return Bounds(*world, o, s->width, s->height);
    };
    for (const char* language : {"Japanese", "English"}) {
        Initializer::language = language;
        for (int stage = 1; stage <= 17; ++stage) {
            UserData::DeleteAll();
            for (int i = 0; i + 1 < stage; ++i) UserData::SetFlag(chain[i], true);
            UserData::SetFlag(UserData::Key("HintSecondOpen_", stage), true);
            UserData::SetFlag(UserData::Key("AnswerOpen_", stage), true);
            EnterScene("HintScene");
            auto* hints = world->FindObject("HintManager")->GetComponent<HintManager>();
            ASSERT_NE(hints, nullptr);
            struct Page {
                const char* panel;
                const char* text;
                std::function<void()> show;
            };
            for (const Page& page : {Page{"HintFirst", "TextFirst", [&] { hints->ShowHintFirst(); }},
                                     Page{"HintSecond", "TextSecond", [&] { hints->ShowHintSecond(); }},
                                     Page{"Answer", "TextAnswer", [&] { hints->ShowAnswer(); }}}) {
                page.show();
                Step();
                const std::string where = std::string(language) + " stage " + std::to_string(stage) + " " + page.panel;
                eng::Object* panel = world->FindObject(page.panel);
                const Box paper = box(panel->Find("Paper"));
                std::vector<eng::Object*> rows{world->FindObject(page.text)};
                if (eng::Object* image = panel->Find("Image"); image && image->ActiveSelf()) rows.push_back(image);
                float lowest = paper.top;
                for (eng::Object* row : rows) {
                    const Box b = box(row);
                    EXPECT_LE(b.top, paper.top - kBand) << where << ": " << row->Name() << " over the band";
                    EXPECT_GE(b.bottom, paper.bottom) << where << ": " << row->Name() << " off the sheet";
                    lowest = std::min(lowest, b.bottom);
                }
                EXPECT_LE(lowest - paper.bottom, kMostBarePaper) << where << ": bare paper under the text";
                const Box heading = box(panel->Find("Heading"));
                const float headingMiddle = (heading.top + heading.bottom) / 2;
                EXPECT_TRUE(headingMiddle < paper.top && headingMiddle > paper.top - kBand) << where << ": heading";
                const Box button = box(panel->Find("ButtonMenu"));
                EXPECT_LT(button.top, paper.bottom) << where << ": menu button on the sheet";
                EXPECT_GT(button.bottom, kRectangleAdTop) << where << ": menu button in the ad's place";
            }
        }
    }
}

// The title's rows stand apart: the two big buttons, the round buttons, the sibling-game banner,
// and below them the company strip, each row with air between it and the next (the sound button is
// drawn by its face).
TEST_F(ScreenLayout, TheTitleRowsStandApart) {
    EnterScene("TitleScene");
    auto picture = [&](const char* name) {
        eng::Object* o = world->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        auto* s = o ? o->GetComponent<eng::Sprite>() : nullptr;
        return s ? Bounds(*world, o, s->width, s->height) : Box{0, 0, 0, 0};
    };
    const std::vector<std::vector<const char*>> rows = {{"ButtonStart"},
                                                        {"ButtonContinue"},
                                                        {"ButtonOtherApp", "ButtonPrivacyPolicy", "SoundON"},
                                                        {"ButtonBanner"},
                                                        {"AdCompanyBanner"}};
    constexpr float kAir = 15;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (const char* upper : rows[i])
            for (const char* lower : rows[i + 1])
                EXPECT_GE(picture(upper).bottom - picture(lower).top, kAir) << upper << " over " << lower;
    // The banner is an advertisement of its own: it keeps clear of the company's strip.
    EXPECT_GE(picture("ButtonBanner").bottom - picture("AdCompanyBanner").top, 2 * kAir);
}

// The video question covers the hint list but not the screen's heading plate above it.
TEST_F(ScreenLayout, TheVideoQuestionLeavesTheHintHeadingWhole) {
    for (const char* language : {"Japanese", "English"}) {
        Initializer::language = language;
        EnterScene("HintScene");
        eng::Object* p = world->Instantiate("Prefabs/Popup/Popup_ShowMovie", world->FindObject("Popup"));
        ASSERT_NE(p, nullptr);
        Step(2);
        eng::Object* frame = p->Find("Frame");
        eng::Object* plate = world->FindObject("MenuPlate");
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(plate, nullptr);
        auto* fs = frame->GetComponent<eng::Sprite>();
        auto* ps = plate->GetComponent<eng::Sprite>();
        const Box f = Bounds(*world, frame, fs->width, fs->height);
        const Box h = Bounds(*world, plate, ps->width, ps->height);
        EXPECT_LT(f.top, h.bottom) << language;
        for (const char* button : {"ButtonHintFirst", "ButtonHintSecond", "ButtonAnswer"}) {
            const Box b = HitBox(world->FindObject(button));
            EXPECT_TRUE(b.bottom >= f.bottom && b.top <= f.top) << language << ": " << button << " is not covered";
        }
        world->Destroy(p);
        Step();
    }
}

// While a text is open, every arrow, bag slot and close-up close button stays reachable: a tap on
// the down arrow walks on instead of only closing the text.
TEST_F(ScreenLayout, TheTextBoxLeavesTheArrowsAndTheBagFree) {
    GameManager* gm = EnterGame();
    for (int room = 8; room >= 1; --room) {
        gm->ChangeRoom(room);
        Settle();
        gm->ShowTapText("GetItemHandkerchief");
        Step();
        eng::Object* box = world->FindObject("TextArea");
        ASSERT_TRUE(box && box->ActiveInHierarchy());
        std::vector<std::string> controls = {"LeftButton", "RightButton", "DownButton"};
        for (int slot = 1; slot <= 6; ++slot) controls.push_back("ItemBag_" + std::to_string(slot));
        for (const std::string& name : controls) {
            eng::Object* o = world->FindObject(name);
            ASSERT_NE(o, nullptr) << name;
            if (!o->ActiveInHierarchy()) continue;
            EXPECT_FALSE(HitBox(o).Overlaps(HitBox(box))) << "room " << room << ": " << name << " lies under the text";
        }
        gm->HideTapText();
        Step();
    }
    // A close-up's close button too.
    gm->ShowDetail("Shoes");
    Settle();
    gm->ShowTapText("GetItemHandkerchief");
    Step();
    ASSERT_TRUE(Active("ButtonBatsu"));
    EXPECT_FALSE(HitBox(world->FindObject("ButtonBatsu")).Overlaps(HitBox(world->FindObject("TextArea"))));
    gm->HideTapText();
    gm->HideDetail();
    Settle();
    gm->ShowTapText("GetItemHandkerchief");
    Step(60);  // past the game screen's button lock
    Tap("DownButton");
    EXPECT_EQ(UserData::nowRoomNumber, 3);
}

// The arrows a room or close-up shows lie clear of every tap target in its view, in any state of
// the game: objects a flag or a scene brings in later count too, since they stand where the view
// puts them. A tap reaching for the scenery never changes rooms.
TEST_F(ScreenLayout, NoArrowLiesOverATapTargetOfARoomOrCloseUp) {
    GameManager* gm = EnterGame();
    // The bear's command menu shows only while the arrows are hidden.
    const std::vector<std::string> shownWithoutArrows = {"Command"};
    auto expectClear = [&](const std::string& where, const std::string& viewName) {
        eng::Object* view = world->FindObject(viewName);
        ASSERT_NE(view, nullptr) << where;
        std::vector<eng::Object*> arrows;
        for (const char* name : {"LeftButton", "RightButton", "DownButton"})
            if (eng::Object* a = world->FindObject(name); a && a->ActiveInHierarchy()) arrows.push_back(a);
        ASSERT_FALSE(arrows.empty()) << where;
        std::vector<eng::Object*> stack = {view};
        int targets = 0;
        while (!stack.empty()) {
            eng::Object* o = stack.back();
            stack.pop_back();
            if (std::find(shownWithoutArrows.begin(), shownWithoutArrows.end(), o->Name()) != shownWithoutArrows.end())
                continue;
            for (auto& c : o->Children()) stack.push_back(c.get());
            auto* hit = o->GetComponent<eng::HitArea>();
            if (!hit) continue;
            float w, h;
            hit->Size(&w, &h);
            // A close-up's background (or a still) takes the taps that hit nothing else.
            if (w >= 1080 && h >= 1200) continue;
            ++targets;
            for (eng::Object* a : arrows)
                EXPECT_FALSE(HitBox(a).Overlaps(Bounds(*world, o, w, h, hit->offsetX, hit->offsetY)))
                    << where << ": " << a->Name() << " lies over " << o->Name();
        }
        EXPECT_GT(targets, 0) << where;
    };
    for (int room = 1; room <= 8; ++room) {
        if (room == 8) continue;  // the attic shows no arrow
        gm->ChangeRoom(room);
        Settle();
        expectClear("room " + std::to_string(room), "Room" + std::to_string(room));
    }
    int closeUps = 0;
    for (int room = 1; room <= 8; ++room) {
        const std::filesystem::path dir =
            std::filesystem::path(ESCAPE_CONTENT_DIR) / "Prefabs" / ("Room" + std::to_string(room));
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(dir)) {
            const std::string stem = f.path().stem().string();
            if (stem.rfind("Detail_", 0) == 0) names.push_back(stem.substr(7));
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            gm->ChangeRoom(room);
            Settle();
            gm->ShowDetail(name);
            Settle();
            expectClear("close-up " + name, "Detail_" + name);
            ++closeUps;
        }
    }
    EXPECT_GE(closeUps, 25);
}

// With insets simulated by the setting, the screen and its advertisements shrink into what is left:
// the top row moves down out of the notch and taps still land on what they aim at.
TEST_F(ScreenLayout, TheSafeAreaSettingMovesTheTopButtonsInside) {
    auto topOf = [&](const std::string& name) { return HitBox(world->FindObject(name)).top; };
    world->SetOutput(1080, 1920);
    GameManager* gm = EnterGame();
    gm->ChangeRoom(4);  // both side arrows
    Settle();
    AdController::ShowTopBanner();
    float plainHint = topOf("HintButton"), plainBanner = topOf("AdBannerTop");
    EXPECT_GT(plainBanner, 940);

    Settings::LoadFromJson(
        nlohmann::json::object(),
        {{"window", {{"safeAreaInsets", {{"top", 132}, {"bottom", 102}, {"left", 0}, {"right", 0}}}}}}, "notch.json");
    world->SetOutput(1080, 1920, Settings::SimulatedSafeAreaInsets());
    EXPECT_EQ(world->safeY, 132);
    EXPECT_EQ(world->safeHeight, 1920 - 132 - 102);
    world->LoadScene("GameScene");
    Step(3);
    Settle();
    Settle();
    EXPECT_LT(topOf("HintButton"), plainHint - 100);
    const float safeTop = 960 - 132, safeBottom = -960 + 102;
    for (eng::Object* o : AllActive()) {
        if (!o->GetComponent<eng::HitArea>() || !IsControl(o)) continue;
        Box b = HitBox(o);
        EXPECT_LE(b.top, safeTop + 0.5f) << o->Name();
        EXPECT_GE(b.bottom, safeBottom - 0.5f) << o->Name();
    }
    EXPECT_LE(topOf("AdBannerTop"), safeTop + 0.5f);
    // A tap at the hint button's new place reaches it.
    float x, y;
    world->HitCentre(world->FindObject("HintButton"), &x, &y);
    EXPECT_EQ(world->HitTest(x, y), world->FindObject("HintButton"));
    Settings::Load(ESCAPE_CONTENT_DIR, "");
}

}  // namespace
