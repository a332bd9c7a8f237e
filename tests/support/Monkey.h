#pragma once
// The random-tap campaign. Each episode starts a fresh world (as a new process would) on a saved
// state, taps at random (named active objects, random points, several taps in one frame, presses
// held and slid off, trips to the background) and checks the game after every frame and every tap:
// - the screen is never black for longer than a fade: the overlay is fully black for at most the
//   fade's black frames and shown for at most one fade, and something besides it is always drawn;
// - the animation guard is never held far longer than any animation of the game;
// - at most one close-up is open, and the close-up flag agrees with it once the screen is quiet;
// - the bag counters match the slots, the bag shows what the slots hold, a selected item is held;
// - some tap always leads on: when a long run of random taps changed neither the screen, the view
//   nor the saved state, every tappable object and a grid of points is tried in turn, and a screen
//   where none of them changes anything is a dead end.
// Finally the ordinary ways out lead back to a room whose exit works.
// Environment: MONKEY_TAPS (taps in all), MONKEY_SEED, MONKEY_EPISODE (run that episode alone) and
// MONKEY_EPISODE_TAPS; a failure prints the values that reproduce it, MONKEY_TRACE=1 logs each tap
// and frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "MonkeyStarts.h"
#include "game/ads/AdController.h"
#include "game/services/Settings.h"

struct MonkeyConfig {
    unsigned long long seed = 20261223;
    long long taps = 0;
    int episodeTaps = 0;   // 0: the taps shared over two passes of the starts (clean, then damaged)
    int onlyEpisode = -1;  // >= 0: that episode alone
    bool trace = false;    // every tap and frame on stderr

    // The defaults given, overridden by the environment.
    static MonkeyConfig FromEnvironment(long long defaultTaps) {
        MonkeyConfig c;
        c.taps = defaultTaps;
        if (const char* v = std::getenv("MONKEY_SEED")) c.seed = std::strtoull(v, nullptr, 10);
        if (const char* v = std::getenv("MONKEY_TAPS")) c.taps = std::atoll(v);
        if (const char* v = std::getenv("MONKEY_EPISODE_TAPS")) c.episodeTaps = std::atoi(v);
        if (const char* v = std::getenv("MONKEY_EPISODE")) c.onlyEpisode = std::atoi(v);
        c.trace = std::getenv("MONKEY_TRACE") != nullptr;
        return c;
    }
};

class MonkeyFixture : public GameFixture {
public:
    // The fade: 14 frames to black, the change, 3 frames held, 14 frames back; the overlay is up
    // for 31 frames, fully black for 4 of them (the last step to black and the three held).
    static constexpr int kFadeFrames = 31;
    static constexpr int kBlackFrames = 4;
    static constexpr int kLongestAnimationFrames = 60 * 20;
    // Random taps that change nothing before every tappable thing is tried in turn.
    static constexpr int kTapsWithoutChange = 80;

    struct Totals {
        long long taps = 0, frames = 0, episodes = 0, probes = 0;
        std::map<std::string, long long> screens;  // screen -> taps made on it
        double seconds = 0;
    };

    MonkeyConfig config;
    Totals totals;

    // Runs the campaign over the starts; stops at the first failure.
    void RunCampaign() {
        Settings::Load(ESCAPE_CONTENT_DIR, "");
        const size_t startCount = MonkeyStarts(ESCAPE_CONTENT_DIR, 0).size();
        int perEpisode = config.episodeTaps;
        if (perEpisode <= 0)
            perEpisode = static_cast<int>(std::clamp<long long>(config.taps / (2 * startCount), 20, 400));
        auto began = std::chrono::steady_clock::now();
        for (long long episode = config.onlyEpisode >= 0 ? config.onlyEpisode : 0;; ++episode) {
            if (config.onlyEpisode < 0 && totals.taps >= config.taps) break;
            int pass = static_cast<int>(episode / startCount);
            MonkeyStart start = MonkeyStarts(ESCAPE_CONTENT_DIR, pass / 2)[episode % startCount];
            long long before = totals.taps;
            RunEpisode(episode, start, pass % 2 == 1, perEpisode);
            ++totals.episodes;
            if (totals.taps / 100000 != before / 100000) {  // progress of a long run, seen in its log at once
                std::printf("monkey: %lld taps, %lld episodes, %.0f s\n", totals.taps, totals.episodes,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
                std::fflush(stdout);
            }
            if (failed_ || config.onlyEpisode >= 0) break;
        }
        totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }

    std::string Summary() const {
        std::ostringstream s;
        s << "monkey: " << totals.taps << " taps, " << totals.frames << " frames, " << totals.episodes << " episodes, "
          << totals.probes << " probes in " << totals.seconds << " s ("
          << static_cast<long long>(totals.taps / std::max(totals.seconds, 1e-3)) << " taps/s), seed " << config.seed
          << "\nmonkey: " << totals.screens.size() << " screens reached:";
        for (auto& [screen, taps] : totals.screens) s << " " << screen;
        return s.str();
    }

protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Quiet: the game logs each ignored tap.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);
    }
    void TearDown() override {
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
        GameFixture::TearDown();
    }

public:
    // --- an episode ---

    void RunEpisode(long long episode, const MonkeyStart& start, bool damaged, int taps) {
        episode_ = episode;
        where_ = start.name + (damaged ? " (damaged)" : "");
        episodeTaps_ = taps;
        tap_ = 0;
        trail_.clear();
        rng_.seed(static_cast<std::mt19937_64::result_type>(config.seed * 1000003ULL + episode));
        NewProcess();
        for (auto& [key, value] : start.keys) UserData::SetInt(key, value);
        if (damaged) Damage(start.keys);
        UserData::nowRoomNumber = start.room;
        if (start.scene == "GameScene" && start.room) UserData::SetFlag("IsHint", true);  // keeps the room
        world->LoadScene(start.scene);
        Frames(3);
        Calm();
        if (!start.closeUp.empty()) {
            GameManager* gm = GameManager::Find();
            if (!Check(gm != nullptr, "no game screen to open close-up " + start.closeUp)) return;
            gm->ShowDetail(start.closeUp);
            Frames(3);
            Calm();
            if (!Check(ViewName(DetailView()) == "Detail_" + start.closeUp,
                       "close-up " + start.closeUp + " did not open (open: " + ViewName(DetailView()) + ")"))
                return;
        }
        lastSignature_ = Signature();
        lastChange_ = 0;
        for (tap_ = 1; tap_ <= taps && !failed_; ++tap_) {
            RandomTap();
            NoteScreens();
            CheckState();
            if (failed_) return;
            uint64_t sig = Signature();
            if (sig != lastSignature_) {
                lastSignature_ = sig;
                lastChange_ = tap_;
            } else if (tap_ - lastChange_ >= kTapsWithoutChange) {
                ExpectSomeTapLeadsOn();
                lastSignature_ = Signature();
                lastChange_ = tap_;
            }
        }
        if (!failed_) ExpectAWayOn();
    }

    // A world as a new process starts it, on the same in-memory store.
    void NewProcess() {
        world.reset();
        store->DeleteAll();
        store->Commit();
        UserData::ResetRuntimeValues();
        GameManager::isPushReload = false;
        world = std::make_unique<eng::World>(resources.get());
        Startup::CreateKeptObjects(*world);
        overlayFrames_ = blackFrames_ = blankFrames_ = guardedFrames_ = 0;
    }

    // --- taps ---

    std::mt19937_64 rng_;
    int Roll(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    static void Tappable(eng::Object* o, std::vector<eng::Object*>& out) {
        if (o->IsDestroyed() || !o->ActiveSelf()) return;
        if (o->GetComponent<eng::HitArea>()) out.push_back(o);
        for (auto& c : o->Children()) Tappable(c.get(), out);
    }
    std::vector<eng::Object*> Targets() const {
        std::vector<eng::Object*> t;
        for (auto& r : world->Roots()) Tappable(r.get(), t);
        return t;
    }
    // Half the points on something tappable, as a player would; a few beside the canvas.
    void PickPoint(const std::vector<eng::Object*>& targets, float* x, float* y, std::string* what) {
        if (!targets.empty() && Roll(2)) {
            eng::Object* t = targets[Roll(static_cast<int>(targets.size()))];
            world->HitCentre(t, x, y);
            *what = t->Name();
            return;
        }
        *x = Uniform(-560, 560);
        *y = Uniform(-990, 990);
        *what = "point";
    }
    void Remember(const std::string& what, float x, float y) {
        eng::Object* hit = world->HitTest(x, y);
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", x, y);
        trail_.push_back(what + " " + buf + " -> " + (hit ? hit->Name() : "nothing"));
        if (config.trace) std::fprintf(stderr, "tap %d: %s\n", tap_, trail_.back().c_str());
        if (trail_.size() > 12) trail_.pop_front();
    }

    // One tap event and the frames until the next: mostly a single tap, sometimes several in one
    // frame, sometimes a press held and released (where it was or slid elsewhere), sometimes a wait or
    // a trip to the background.
    void RandomTap() {
        std::vector<eng::Object*> targets = Targets();
        int kind = Roll(100);
        float x, y;
        std::string what;
        if (kind < 80) {
            PickPoint(targets, &x, &y, &what);
            Remember(what, x, y);
            world->QueuePointerDown(x, y);
            world->QueuePointerUp(x, y);
            Frames(1 + Roll(12));
        } else if (kind < 92) {
            int n = 2 + Roll(3);
            for (int i = 0; i < n; ++i) {
                PickPoint(targets, &x, &y, &what);
                Remember("same frame: " + what, x, y);
                world->QueuePointerDown(x, y);
                world->QueuePointerUp(x, y);
            }
            totals.taps += n - 1;
            Frames(1 + Roll(12));
        } else if (kind < 98) {
            PickPoint(targets, &x, &y, &what);
            Remember("held: " + what, x, y);
            world->QueuePointerDown(x, y);
            Frames(1 + Roll(40));
            if (Roll(2)) {
                x = Uniform(-540, 540);
                y = Uniform(-960, 960);
                world->QueuePointerMove(x, y);
                Remember("slid to", x, y);
            }
            world->QueuePointerUp(x, y);
            Frames(1 + Roll(12));
        } else if (kind < 99) {
            Frames(60 + Roll(180));  // the player looks and waits
            return;
        } else {
            // Away and back: every third return shows an interstitial, on whatever screen.
            if (config.trace) std::fprintf(stderr, "tap %d: to the background and back\n", tap_);
            AdController::OnApplicationPause(true);
            Frames(1 + Roll(30));
            AdController::OnApplicationPause(false);
            Frames(1 + Roll(12));
            return;
        }
        ++totals.taps;
    }

    // --- frames and the checks of every frame ---

    void Frames(int n) {
        for (int i = 0; i < n && !failed_; ++i) Frame();
    }
    void Frame() {
        world->Step(1.0f / 60.0f);
        store->Commit();
        ++totals.frames;
        eng::Object* overlay = BlackOutController::GO.Peek();
        bool shown = overlay && overlay->ActiveInHierarchy() && BlackOutController::Alpha() > 0;
        overlayFrames_ = shown ? overlayFrames_ + 1 : 0;
        if (config.trace)
            std::fprintf(stderr, "frame %lld: fade %.3f%s, room %d%s%s\n", static_cast<long long>(world->FrameCount()),
                         BlackOutController::Alpha(), BlackOutController::isBlackOuting ? " (busy)" : "",
                         UserData::nowRoomNumber, UserData::isDetail ? ", close-up" : "",
                         UserData::isAnimation ? ", animation guard" : "");
        blackFrames_ = shown && BlackOutController::Alpha() >= 0.999f ? blackFrames_ + 1 : 0;
        blankFrames_ = SomethingDrawn() ? 0 : blankFrames_ + 1;
        guardedFrames_ = UserData::isAnimation ? guardedFrames_ + 1 : 0;
        Check(blackFrames_ <= kBlackFrames, "the screen stayed black for " + std::to_string(blackFrames_) + " frames");
        Check(overlayFrames_ <= kFadeFrames,
              "the fade overlay stayed up for " + std::to_string(overlayFrames_) + " frames");
        Check(blankFrames_ <= kFadeFrames,
              "nothing but the fade was drawn for " + std::to_string(blankFrames_) + " frames");
        Check(guardedFrames_ <= kLongestAnimationFrames, "the animation guard stayed set for 20 s");
        Check(world->pendingSetups >= 0, "more views set up than were created");
    }

    // Whether anything but the fade overlay would be drawn on the canvas (a picture, a text or a
    // coloured box that is not black).
    bool SomethingDrawn() const {
        for (auto& r : world->Roots())
            if (r.get() != BlackOutController::GO.Peek() && Draws(r.get())) return true;
        return false;
    }
    bool Draws(eng::Object* o) const {
        if (o->IsDestroyed() || !o->ActiveSelf()) return false;
        float w = 0, h = 0;
        if (auto* s = o->GetComponent<eng::Sprite>(); s && s->asset && s->color.a > 0.05f) w = s->width, h = s->height;
        if (auto* t = o->GetComponent<eng::Text>(); t && !t->text.empty() && t->color.a > 0.05f)
            w = t->width, h = t->height;
        if (auto* c = o->GetComponent<eng::ColorRect>();
            c && c->color.a > 0.05f && c->color.r + c->color.g + c->color.b > 0.1f)
            w = c->width, h = c->height;
        if (w > 0 && h > 0) {
            float sx, sy, cx, cy;
            world->WorldScale(o, &sx, &sy);
            world->WorldTransform(o).Apply(0, 0, &cx, &cy);
            float hw = w * std::fabs(sx) / 2, hh = h * std::fabs(sy) / 2;
            if (hw > 1 && hh > 1 && cx + hw > -540 && cx - hw < 540 && cy + hh > -960 && cy - hh < 960) return true;
        }
        for (auto& c : o->Children())
            if (Draws(c.get())) return true;
        return false;
    }

    // --- the checks of every tap ---

    eng::Object* Layer(const char* name) const {
        GameManager* gm = GameManager::Find();
        if (!gm) return nullptr;
        if (std::string(name) == "DetailLayer") return gm->detail.Get();
        if (std::string(name) == "Detail2Layer") return gm->detail2.Get();
        if (std::string(name) == "PopupLayer") return gm->popup.Get();
        return gm->room.Get();
    }
    static std::vector<eng::Object*> Live(eng::Object* layer) {
        std::vector<eng::Object*> out;
        if (layer)
            for (auto& c : layer->Children())
                if (!c->IsDestroyed()) out.push_back(c.get());
        return out;
    }
    eng::Object* DetailView() const {
        auto v = Live(Layer("DetailLayer"));
        return v.empty() ? nullptr : v.front();
    }
    static std::string ViewName(eng::Object* o) { return o ? o->Name().substr(0, o->Name().find('(')) : ""; }
    bool Quiet() const {
        return !BlackOutController::isBlackOuting && world->pendingSetups == 0 && !world->SceneLoadPending();
    }

    void CheckState() {
        GameManager* gm = GameManager::Find();
        if (!gm || !gm->GO || world->SceneName() != "GameScene") return;
        size_t closeUps = Live(gm->detail.Get()).size() + Live(gm->detail2.Get()).size();
        Check(closeUps <= 1, std::to_string(closeUps) + " close-ups are open");
        if (Quiet()) Check(UserData::isDetail == (closeUps > 0), "the close-up flag disagrees with the open close-ups");
        int held = 0;
        bool selectedHeld = UserData::selectedItem == 0;
        for (int s = 1; s <= GameManager::maxItemCount; ++s) {
            int item = GameManager::SlotItem(s);
            held += item != 0;
            selectedHeld = selectedHeld || item == UserData::selectedItem;
            eng::ObjRef icon = (*gm->GO)["Item_" + std::to_string(s)];
            Check(icon.ActiveSelf() == (item != 0), "bag slot " + std::to_string(s) + " shows " +
                                                        (icon.ActiveSelf() ? "an item" : "nothing") + " but holds " +
                                                        std::to_string(item));
        }
        Check(UserData::GetInt("ItemCount") == held, "ItemCount is " + std::to_string(UserData::GetInt("ItemCount")) +
                                                         " for " + std::to_string(held) + " items");
        Check(UserData::GetFlag("ItemMax") == (held == GameManager::maxItemCount), "ItemMax disagrees with the bag");
        Check(selectedHeld, "item " + std::to_string(UserData::selectedItem) + " is selected but not in the bag");
    }

    // What the player sees and what is saved: the scene, every active object with its picture and
    // text, the run-time values and every saved key. Positions are left out, so a tween alone is no
    // change.
    uint64_t Signature() const {
        uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](const std::string& s) {
            for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
            h = (h ^ 0xff) * 1099511628211ULL;
        };
        mix(world->SceneName());
        mix(std::to_string(UserData::nowRoomNumber) + "/" + std::to_string(UserData::selectedItem) + "/" +
            std::to_string(UserData::isDetail) + std::to_string(UserData::showPopup));
        std::function<void(eng::Object*)> walk = [&](eng::Object* o) {
            if (o->IsDestroyed() || !o->ActiveSelf()) return;
            mix(o->Name());
            if (auto* s = o->GetComponent<eng::Sprite>(); s && s->asset) mix(s->asset->name);
            if (auto* t = o->GetComponent<eng::Text>()) mix(t->text);
            for (auto& c : o->Children()) walk(c.get());
        };
        for (auto& r : world->Roots()) walk(r.get());
        for (const std::string& k : store->Keys()) mix(k + "=" + std::to_string(store->Get(k).value_or(0)));
        return h;
    }

    // Every tappable object, front-most first, then a grid of points, each tapped on its own with
    // time for the guards between; the first that changes anything ends the search.
    void ExpectSomeTapLeadsOn() {
        ++totals.probes;
        uint64_t before = Signature();
        std::vector<std::pair<float, float>> points;
        std::set<std::string> tried;
        for (eng::Object* t : Targets()) {
            float x, y;
            world->HitCentre(t, &x, &y);
            if (eng::Object* hit = world->HitTest(x, y); hit && tried.insert(hit->Name()).second)
                points.push_back({x, y});
        }
        for (int gx = 0; gx < 6; ++gx)
            for (int gy = 0; gy < 10; ++gy) points.push_back({-450.0f + gx * 180, -864.0f + gy * 192});
        std::set<std::string> landed;
        for (auto [x, y] : points) {
            for (int i = 0; i < 60 * 30 && !Quiet(); ++i) Frame();
            Frames(30);  // past the guards of a view just opened and of the last tap
            if (failed_ || Signature() != before) return;
            eng::Object* hit = world->HitTest(x, y);
            landed.insert(hit ? hit->Name() : "nothing");
            Remember("probe", x, y);
            world->QueuePointerDown(x, y);
            world->QueuePointerUp(x, y);
            for (int i = 0; i < 70; ++i) {
                Frame();
                if (failed_ || Signature() != before) return;
            }
        }
        std::string names;
        for (auto& n : landed) names += " " + n;
        Check(false, "dead end: no tap changes the screen, the view or the saved state; taps land on:" + names);
    }

    // --- the way on at the end of an episode ---

    // Until nothing has moved for long enough to pass the tap guards and the button lock (an
    // animation a room starts on its own a moment after it appears included).
    void Calm() {
        for (int i = 0, quiet = 0; i < 60 * 30 && quiet < 66 && !failed_; ++i) {
            Frame();
            bool busy = BlackOutController::isBlackOuting || world->pendingSetups > 0 || world->SceneLoadPending() ||
                        UserData::isAnimation;
            quiet = busy ? 0 : quiet + 1;
        }
        NoteScreens();
    }
    bool PlainRoom() {
        return world->SceneName() == "GameScene" && !UserData::isDetail && !UserData::showPopup &&
               !Active("TextArea") && !Active("Popup_ItemMax") && !Active("Popup_GetItem") &&
               !Active("AdInterstitial") && !Active("AdCompanySpot") &&
               (Active("LeftButton") || Active("RightButton") || Active("DownButton") ||
                (UserData::nowRoomNumber == 8 && Active("FloorHole")));  // not the bear's command window
    }
    // A tap on the point lands on target or on something inside it.
    static bool Reaches(eng::Object* hit, eng::Object* target) {
        for (eng::Object* o = hit; o; o = o->Parent())
            if (o == target) return true;
        return false;
    }
    bool TapIfActive(const std::string& name) {
        auto all = world->FindAll(name);
        for (auto it = all.rbegin(); it != all.rend(); ++it)  // the front-most first
            if (eng::Object* o = *it; o->ActiveInHierarchy() && o->GetComponent<eng::HitArea>()) {
                float px, py;
                world->HitCentre(o, &px, &py);
                if (!Reaches(world->HitTest(px, py), o)) continue;  // covered
                Remember("way out", px, py);
                world->QueuePointerDown(px, py);
                world->QueuePointerUp(px, py);
                Frame();
                return true;
            }
        return false;
    }
    // From wherever the taps left the player, the ordinary ways out lead back to a room, and that
    // room has an exit that works.
    void ExpectAWayOn() {
        // The hint screen's own tutorial button comes after its back button: it opens the popup again.
        static const char* waysOut[] = {"AdVideoClose", "AdClose",        "ButtonClose", "TextArea",   "ButtonBatsu",
                                        "ButtonEscape", "DownButton",     "ButtonMenu",  "ButtonBack", "ButtonTutorial",
                                        "ButtonOk",     "ButtonContinue", "ButtonNext",  "ButtonTop",  "ButtonYes",
                                        "ButtonLater",  "ButtonStart"};
        for (int attempt = 0; attempt < 60 && !failed_; ++attempt) {
            Calm();
            if (PlainRoom()) break;
            if (Active("AdVideo") && !Active("AdVideoClose")) {
                Frames(60);  // a video is the way on only when it runs to its reward: no early close
                continue;
            }
            bool tapped = false;
            for (const char* n : waysOut)
                if ((tapped = TapIfActive(n))) break;
            if (!tapped) Frames(60);  // a video card counting down, a page turning
        }
        if (failed_) return;
        if (!PlainRoom()) {
            std::string names;
            for (auto* t : Targets()) names += " " + t->Name();
            Check(false, "no way back to a room from scene " + world->SceneName() + "; tappable:" + names);
            return;
        }
        int from = UserData::nowRoomNumber;
        // Room 8's still picture covers the room until it is tapped, then fades out for a second.
        if (TapIfActive("Still")) Frames(90);
        bool tapped = TapIfActive(from == 8 ? "FloorHole" : "LeftButton") || TapIfActive("RightButton") ||
                      TapIfActive("DownButton");
        if (!Check(tapped, "room " + std::to_string(from) + " shows no exit")) return;
        Calm();
        Check(UserData::nowRoomNumber != from, "the exit of room " + std::to_string(from) + " led nowhere");
    }

    // --- what was reached, and failures ---

    void NoteScreens() {
        const std::string& scene = world->SceneName();
        if (scene.empty() || BlackOutController::isBlackOuting || world->SceneLoadPending()) return;
        // Popups and the full-screen advert cards on any screen.
        std::function<void(eng::Object*)> popups = [&](eng::Object* o) {
            if (o->IsDestroyed() || !o->ActiveSelf()) return;
            const std::string& n = o->Name();
            if (n.rfind("Popup_", 0) == 0 || n == "AdInterstitial" || n == "AdVideo" || n == "AdCompanySpot")
                ++totals.screens[ViewName(o)];
            for (auto& c : o->Children()) popups(c.get());
        };
        for (auto& r : world->Roots()) popups(r.get());
        if (scene != "GameScene") {
            ++totals.screens[scene == "MangaScene"
                                 ? (UserData::GetFlag("GameClear") ? "MangaScene ending" : "MangaScene opening")
                                 : scene];
            return;
        }
        GameManager* gm = GameManager::Find();
        if (!gm || !gm->GO || world->pendingSetups > 0) return;
        if (!Live(gm->room.Get()).empty()) ++totals.screens["Room" + std::to_string(UserData::nowRoomNumber)];
        for (eng::Object* layer : {gm->detail.Get(), gm->detail2.Get()})
            for (eng::Object* v : Live(layer)) ++totals.screens[ViewName(v)];
    }

    std::string Context() const {
        std::ostringstream s;
        s << "episode " << episode_ << ", " << where_ << ", "
          << (tap_ <= episodeTaps_ ? "tap " + std::to_string(tap_) + " of " : "on the way out after ") << episodeTaps_
          << " taps, scene " << world->SceneName() << ", room " << UserData::nowRoomNumber << ", close-up '"
          << ViewName(DetailView()) << "'\nreproduce: MONKEY_SEED=" << config.seed << " MONKEY_EPISODE=" << episode_
          << " MONKEY_EPISODE_TAPS=" << episodeTaps_ << " escape_tests --gtest_filter='"
          << ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() << "."
          << ::testing::UnitTest::GetInstance()->current_test_info()->name() << "'\ntappable:";
        std::set<std::string> names;
        for (eng::Object* t : Targets())
            if (t->ActiveInHierarchy() && names.insert(t->Name()).second) s << " " << t->Name();
        s << "\nlast taps:";
        for (auto& t : trail_) s << "\n  " << t;
        return s.str();
    }
    bool Check(bool ok, const std::string& what) {
        if (ok || failed_) return ok;
        failed_ = true;
        ADD_FAILURE() << what << "\n" << Context();
        return false;
    }
    bool Failed() const { return failed_; }
    void ForgetFailure() { failed_ = false; }

private:
    bool failed_ = false;
    long long episode_ = 0;
    std::string where_;
    int episodeTaps_ = 0, tap_ = 0, lastChange_ = 0;
    uint64_t lastSignature_ = 0;
    std::deque<std::string> trail_;
    int overlayFrames_ = 0, blackFrames_ = 0, blankFrames_ = 0, guardedFrames_ = 0;
};
