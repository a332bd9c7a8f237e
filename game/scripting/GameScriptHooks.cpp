/*
 * Adds the game's own commands to the engine's test scripts: set a stored value, jump to a room,
 * or compare the game's state with what is expected. IsGameCommand checks the form of a line, and
 * Command then carries it out and returns a result with the expected and the found text. Started
 * clips and sent events are recorded while this object lives, so that the script can ask for them
 * afterwards.
 */
#include "game/scripting/GameScriptHooks.h"

#include <algorithm>

#include "game/services/Analytics.h"
#include "game/framework/BlackOutController.h"
#include "game/gamescreen/GameManager.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

namespace {
bool ParseInt(const std::string& s, int* out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        // The whole word has to be a number: "12a" stops after 2 of 3 characters and is refused.
        // The range test matters where long is wider than int. An empty word or one too big for
        // long makes stol throw, which ends in false below; on failure out is left alone.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        *out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

GameScriptHooks::GameScriptHooks() {
    Sound::RecordStartedClips(true);
    Analytics::RecordSentEvents(true);
}

GameScriptHooks::~GameScriptHooks() {
    Sound::RecordStartedClips(false);
    Analytics::RecordSentEvents(false);
}

bool GameScriptHooks::GameBusy() { return BlackOutController::isBlackOuting || UserData::isAnimation; }

std::string GameScriptHooks::Usage() const {
    return "set KEY N | room N | expect flag KEY 0|1 | expect int KEY N | expect room N |\n"
           "  expect selected N | expect slot S N | expect played NAME | expect event NAME";
}

// Needs at least one word in w. Only word count and number form are judged here: "room 9" passes,
// and Command turns it down.
bool GameScriptHooks::IsGameCommand(const std::vector<std::string>& w) const {
    int n = 0;
    if (w[0] == "set") return w.size() == 3 && ParseInt(w[2], &n);
    if (w[0] == "room") return w.size() == 2 && ParseInt(w[1], &n);
    if (w[0] != "expect" || w.size() < 3) return false;
    const std::string& k = w[1];
    if (k == "flag") return w.size() == 4 && (w[3] == "0" || w[3] == "1");
    if (k == "int") return w.size() == 4 && ParseInt(w[3], &n);
    if (k == "room" || k == "selected") return w.size() == 3 && ParseInt(w[2], &n);
    if (k == "slot") return w.size() == 4 && ParseInt(w[2], &n) && ParseInt(w[3], &n);
    if (k == "played" || k == "event") return w.size() == 3;
    return false;
}

// Relies on IsGameCommand having accepted w: words are indexed without a size test and the results
// of ParseInt are not looked at.
std::optional<eng::ScriptResult> GameScriptHooks::Command(const std::vector<std::string>& w) {
    auto check = [](bool ok, const std::string& expected, const std::string& found) {
        return ok ? eng::ScriptResult{} : eng::ScriptResult{false, expected, found};
    };
    int a = 0, b = 0;
    if (w[0] == "set") {
        ParseInt(w[2], &a);
        UserData::SetInt(w[1], a);
        return eng::ScriptResult{};
    }
    if (w[0] == "room") {
        ParseInt(w[1], &a);
        GameManager* gm = GameManager::Find();
        if (!gm) return eng::ScriptResult{false, "the game screen", "no GameManager"};
        // The manager can exist before its setup is done, so a script has to let the game settle
        // before it changes rooms.
        if (!gm->IsSetUp()) return eng::ScriptResult{false, "the game screen", "not set up yet (settle first)"};
        if (a < 1 || a > 8) return eng::ScriptResult{false, "a room from 1 to 8", w[1]};
        // The shared room number is set along with the change, as "expect room" compares against
        // it.
        UserData::nowRoomNumber = a;
        gm->ChangeRoom(a);
        return eng::ScriptResult{};
    }
    const std::string& k = w[1];
    if (k == "flag") {
        bool want = w[3] == "1";
        bool is = UserData::GetFlag(w[2]);
        // The found text also gives the stored integer, which tells more than the 0 or 1 the flag
        // is read as.
        return check(want == is, w[2] + " " + w[3],
                     w[2] + " " + (is ? "1" : "0") + " (stored " + std::to_string(UserData::GetInt(w[2])) + ")");
    }
    if (k == "int") {
        ParseInt(w[3], &a);
        // A key never stored reads as 0, so "expect int KEY 0" holds for it too; Sound_enable
        // alone counts as 1 until it is stored.
        int is = UserData::GetIntDefault(w[2], w[2] == "Sound_enable" ? 1 : 0);
        return check(a == is, w[2] + " " + w[3], w[2] + " " + std::to_string(is));
    }
    if (k == "room") {
        ParseInt(w[2], &a);
        return check(a == UserData::nowRoomNumber, "room " + w[2], "room " + std::to_string(UserData::nowRoomNumber));
    }
    if (k == "selected") {
        ParseInt(w[2], &a);
        return check(a == UserData::selectedItem, "selected " + w[2],
                     "selected " + std::to_string(UserData::selectedItem));
    }
    if (k == "slot") {
        ParseInt(w[2], &a);
        ParseInt(w[3], &b);
        int is = UserData::GetItemNumber(a);
        return check(is == b, "slot " + w[2] + " holds " + w[3], "slot " + w[2] + " holds " + std::to_string(is));
    }
    if (k == "played") {
        for (auto& c : Sound::TakeStartedClips()) played_.push_back(c);
        bool found = std::find(played_.begin(), played_.end(), w[2]) != played_.end();
        std::string list;
        for (auto& p : played_) list += (list.empty() ? "" : ", ") + p;
        // Emptied whether or not the clip was found, so the next check sees only clips started
        // after this one.
        played_.clear();
        return check(found, "clip " + w[2] + " started", list.empty() ? "no clip started" : "started: " + list);
    }
    if (k == "event") {
        auto events = Analytics::TakeSentEvents();
        bool found = std::find(events.begin(), events.end(), w[2]) != events.end();
        std::string list;
        for (auto& p : events) list += (list.empty() ? "" : ", ") + p;
        return check(found, "event " + w[2] + " sent", list.empty() ? "no event sent" : "sent: " + list);
    }
    return std::nullopt;
}
