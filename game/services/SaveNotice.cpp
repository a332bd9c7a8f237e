/*
 * Turns changes in the save status into a strip on the screen and a log line. Create builds a root
 * that carries the component, with the strip and its text below it. Update compares the current
 * status with told_, the last one announced, and passes the text from Message to Show, which sets
 * the time for hiding the strip again. NeedsFrame repeats the tests of Update without changing
 * anything, so the two must stay in step.
 */
#include "game/services/SaveNotice.h"

#include <SDL.h>

#include "engine/core/Components.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/framework/DrawLayers.h"
#include "game/framework/Language.h"
#include "game/services/UserData.h"

void SaveNotice::Create(eng::World& world) {
    eng::Object* root = world.CreateObject("SaveNotice");
    root->SetKeptAcrossScenes(true);
    root->sortOrder = DrawLayer::kSaveNotice;
    // The box must stay the root's first child and the text a direct child of the box, since
    // Update and Show find them by that position.
    eng::Object* box = world.CreateObject("SaveNoticeBox", root);
    box->position = {0, 760, 0};
    auto* strip = box->AddComponent<eng::ColorRect>();
    strip->color = {0.29f, 0.2f, 0.15f, 0.94f};  // the outline brown
    strip->width = 1040;
    strip->height = 250;
    eng::Object* label = world.CreateObject("SaveNoticeText", box);
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 40;
    text->color = {0.96f, 0.94f, 0.86f, 1};
    text->width = 960;
    text->height = 230;
    box->SetActive(false);
    // The component sits on the root, while only the box is switched on and off.
    root->AddComponent<SaveNotice>();
}

std::string SaveNotice::Message(eng::SaveProblem problem, bool ja) {
    using P = eng::SaveProblem;
    // Added only where saving may recover by itself. The English text starts with a space because
    // it follows a full stop; the Japanese needs none.
    const std::string playOn =
        ja ? "このまま遊べます。保存は自動で試し続けます。" : " You can play on; the game keeps trying to save.";
    switch (problem) {
        case P::None: return ja ? "進行状況の保存を再開しました。" : "Progress is being saved again.";
        case P::DiskFull:
            return ja ? "ディスクがいっぱいのため、いまは進行状況を保存できません。このまま遊べます。空きができると保存"
                        "を再開します。"
                      : "Progress cannot be saved right now: the disk is full. You can play on; saving resumes when "
                        "there is room.";
        case P::ReadOnly:
            return (ja ? "保存ファイルかそのフォルダが書き込み禁止のため、いまは進行状況を保存できません。"
                       : "Progress cannot be saved right now: the save file or its folder is read-only.") +
                   playOn;
        case P::NoFolder:
            return (ja ? "保存フォルダがないため、いまは進行状況を保存できません。"
                       : "Progress cannot be saved right now: the save folder is missing.") +
                   playOn;
        case P::DiskError:
            return (ja ? "ディスクのエラーのため、いまは進行状況を保存できません。"
                       : "Progress cannot be saved right now: the disk reports an error.") +
                   playOn;
        // Nothing of this session will be saved here, so the promise of further tries is left out.
        case P::InUse:
            return ja ? "ほかのプログラムが保存ファイルを使っているため、今回の進行状況は保存されません。"
                      : "Progress won't be saved in this session: another program is using the save file.";
        case P::AlreadyRunning:
            return ja ? "このセーブデータのゲームがほかのウィンドウかタブですでに動いています。こちらでの進行状況は保存"
                        "されません。"
                      : "The game is already running on this save in another window or tab. Progress made here won't "
                        "be "
                        "saved.";
        case P::PathTooLong:
            return (ja ? "保存ファイルの場所を示すパスが長すぎるため、いまは進行状況を保存できません。"
                       : "Progress cannot be saved right now: the save file's path is too long.") +
                   playOn;
        case P::NoSaveFolder:
            return ja ? "保存に使えるユーザーフォルダがないため、今回の進行状況は保存されません。"
                      : "Progress won't be kept in this session: there is no user folder to save it in.";
        case P::StorageRefused:
            return ja ? "このブラウザが保存を許可していない（プライベートウィンドウ、または保存容量がいっぱい）ため、い"
                        "まは進行状況を保存できません。このまま遊べます。"
                      : "Progress cannot be saved right now: this browser does not keep the game's data (a private "
                        "window, or its storage is full). You can play on.";
        case P::Unreadable:
            return ja ? "保存ファイルを読み込めないため、ファイルはそのままにして、今回の進行状況は保存しません。"
                      : "Progress won't be saved in this session: the save file cannot be read, so it is left "
                        "untouched.";
    }
    // The switch has no default, so a problem without a case ends here and gives an empty text.
    return "";
}

eng::SaveStatus SaveNotice::Status(const eng::PrefStore& store) {
    // The store's own problem comes first; the platform is asked only when the store reports none.
    eng::SaveStatus status = store.Status();
    // The file is written, but the platform may not keep it (the browser's storage).
    if (status.problem == eng::SaveProblem::None) status = eng::SaveStorageStatus();
    return status;
}

void SaveNotice::Update(float) {
    eng::World& world = GetWorld();
    // A negative hideAt_ means no strip is due to go. This runs before the status is looked at, so
    // the strip still goes without a store, and news in the same frame can bring it back.
    if (hideAt_ >= 0 && world.UnscaledTime() >= hideAt_) {
        hideAt_ = -1;
        if (!GetObject()->Children().empty()) GetObject()->Children()[0]->SetActive(false);
    }
    eng::PrefStore* store = UserData::Store();
    if (!store) return;
    // Only the step between no problem and some problem counts: going from DiskFull to ReadOnly
    // stays silent, and the return to None is then told once.
    const eng::SaveStatus status = Status(*store);
    // Once per spell of failures, whatever its causes; and once when it ends.
    if ((status.problem == eng::SaveProblem::None) == (told_ == eng::SaveProblem::None)) return;
    // Stored before showing, so the same news is not logged again next frame even if Show finds no
    // box.
    told_ = status.problem;
    const std::string text = Message(status.problem, IsJapanese());
    SDL_Log("%s%s", text.c_str(), status.detail.empty() ? "" : (" (" + status.detail + ")").c_str());
    Show(text);
}

// True also while the strip is up, because Update needs a later frame to take it down.
bool SaveNotice::NeedsFrame() const {
    if (hideAt_ >= 0) return true;
    const eng::PrefStore* store = UserData::Store();
    return store && (Status(*store).problem == eng::SaveProblem::None) != (told_ == eng::SaveProblem::None);
}

// News that arrives while the strip is up replaces its text and starts the time again: shown at 10
// and again at 13 seconds, it goes at 19, not 16.
void SaveNotice::Show(const std::string& text) {
    if (GetObject()->Children().empty()) return;
    eng::Object* box = GetObject()->Children()[0].get();
    box->SetActive(true);
    for (auto& child : box->Children())
        if (auto* t = child->GetComponent<eng::Text>()) t->text = text;
    // Uses the same clock that Update compares with.
    hideAt_ = GetWorld().UnscaledTime() + kShowSeconds;
}
