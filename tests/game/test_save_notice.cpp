// The player hears once that progress cannot be saved, and once that it is saved again.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Components.h"
#include "game/services/SaveNotice.h"

namespace {

// A store whose saving can be made to fail, as a full or read-only disk does.
class FailingStore final : public eng::PrefStore {
public:
    std::optional<int32_t> Get(const std::string& key) const override { return inner_->Get(key); }
    void Set(const std::string& key, int32_t value) override { inner_->Set(key, value); }
    void DeleteAll() override { inner_->DeleteAll(); }
    // With nothing pending it returns true and leaves status_ alone, so a new failure, or its end,
    // shows only at the next commit that has writes to save.
    bool Commit() override {
        if (!inner_->HasPending()) return true;
        status_ = failure;
        // A set failure short-circuits before the inner commit, so the writes stay pending and the
        // next Commit tries them again.
        return failure.problem == eng::SaveProblem::None && inner_->Commit();
    }
    bool HasPending() const override { return inner_->HasPending(); }
    std::vector<std::string> Keys() const override { return inner_->Keys(); }
    // The outcome of the last commit that had writes, not the current value of failure.
    eng::SaveStatus Status() const override { return status_; }

    // Set by the tests to choose how later commits end; problem None lets them through to inner_.
    eng::SaveStatus failure;

private:
    std::unique_ptr<eng::PrefStore> inner_ = eng::MakeMemoryPrefStore();
    eng::SaveStatus status_;
};

class SaveNoticeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        store = std::make_unique<FailingStore>();
        UserData::SetStore(store.get());
        // The same object by its own type, since failure is not part of PrefStore; store keeps the
        // ownership.
        failing = static_cast<FailingStore*>(store.get());
        Step();
    }
    // The text of the first active strip, or "" when none is up; inactive ones are passed over.
    std::string Shown() {
        for (eng::Object* o : world->FindAll("SaveNoticeText"))
            if (o->ActiveInHierarchy()) return o->GetComponent<eng::Text>()->text;
        return "";
    }
    // A frame that writes something, as play does.
    void PlayFrame() {
        // The count rises with each call, so every frame writes a new value, and count_ is what
        // the store should read back.
        UserData::SetInt("PlayCount", ++count_);
        Step();
    }
    FailingStore* failing = nullptr;
    int count_ = 0;
};

TEST_F(SaveNoticeTest, SaysOnceWhySavingFailsAndOnceThatItWorksAgain) {
    PlayFrame();
    EXPECT_EQ(Shown(), "") << "nothing to say while saving works";

    failing->failure = {eng::SaveProblem::DiskFull, "database or disk is full"};
    // Two frames are needed: the commit at the end of the first fails after the notice has looked,
    // and the second frame's look finds the new status.
    PlayFrame();
    PlayFrame();
    EXPECT_EQ(Shown(), SaveNotice::Message(eng::SaveProblem::DiskFull, true));
    EXPECT_NE(Shown().find("ディスクがいっぱい"), std::string::npos) << Shown();
    StepSeconds(SaveNotice::kShowSeconds + 0.1f);
    EXPECT_EQ(Shown(), "") << "the strip goes after a while";
    failing->failure = {eng::SaveProblem::ReadOnly, "attempt to write a readonly database"};
    // Two seconds of failing commits at 60 steps a second. The cause goes from DiskFull to
    // ReadOnly with no success between, so it is still the same spell.
    for (int i = 0; i < 120; ++i) PlayFrame();
    EXPECT_EQ(Shown(), "") << "told once, however long it lasts and whatever the cause becomes";
    // Reads go straight to inner_, so values show even while their commits are refused.
    EXPECT_EQ(UserData::GetInt("PlayCount"), count_) << "the game plays on with its writes";

    failing->failure = {};
    // The recovery also needs a write: this frame's commit turns the status to None, and the next
    // frame announces it.
    PlayFrame();
    PlayFrame();
    EXPECT_EQ(Shown(), SaveNotice::Message(eng::SaveProblem::None, true));
    StepSeconds(SaveNotice::kShowSeconds + 0.1f);
    failing->failure = {eng::SaveProblem::DiskFull, "database or disk is full"};
    PlayFrame();
    PlayFrame();
    EXPECT_EQ(Shown(), SaveNotice::Message(eng::SaveProblem::DiskFull, true)) << "a new spell is told again";
}

// A still window wakes for the news and keeps its frames while the strip is up, to take it away.
TEST_F(SaveNoticeTest, TheNewsAndTheStripNeedFrames) {
    EXPECT_GT(world->IdleSeconds(), 0);
    failing->failure = {eng::SaveProblem::DiskFull, "database or disk is full"};
    UserData::SetInt("PlayCount", 1);
    // Committing by hand with no Step after it leaves the failure unseen by the notice, so
    // IdleSeconds must drop to 0 for a frame to come.
    store->Commit();  // the end of a frame: the status changed after the notice looked
    EXPECT_EQ(world->IdleSeconds(), 0);
    Step();
    EXPECT_NE(Shown(), "");
    int frames = 0;
    // The cap of 1000 ends the loop if the strip never lets the world go idle.
    while (world->IdleSeconds() == 0 && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Shown(), "");
    // One frame of tolerance, as the Step that brought the strip up is not counted.
    EXPECT_NEAR(frames, SaveNotice::kShowSeconds * 60, 1);
}

TEST(SaveNoticeMessages, EveryProblemIsExplainedInBothLanguages) {
    using P = eng::SaveProblem;
    // Listed by hand, so a new SaveProblem is checked only once it is added here.
    for (P p : {P::None, P::DiskFull, P::ReadOnly, P::NoFolder, P::InUse, P::AlreadyRunning, P::PathTooLong,
                P::NoSaveFolder, P::Unreadable, P::DiskError}) {
        SCOPED_TRACE(eng::SaveProblemName(p));
        const std::string en = SaveNotice::Message(p, false), ja = SaveNotice::Message(p, true);
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ja.empty());
        EXPECT_NE(en, ja);
        if (p != P::None) {
            // A failure must not read like the news of recovery, which is the message for None.
            EXPECT_EQ(en.find("saved again"), std::string::npos);
        }
    }
    EXPECT_NE(SaveNotice::Message(P::ReadOnly, false).find("read-only"), std::string::npos);
    EXPECT_NE(SaveNotice::Message(P::DiskFull, false).find("disk is full"), std::string::npos);
    EXPECT_NE(SaveNotice::Message(P::AlreadyRunning, false).find("already running on this save"), std::string::npos);
    EXPECT_NE(SaveNotice::Message(P::AlreadyRunning, true).find("すでに動いています"), std::string::npos);
    EXPECT_NE(SaveNotice::Message(P::PathTooLong, false).find("path is too long"), std::string::npos);
    EXPECT_NE(SaveNotice::Message(P::NoSaveFolder, false).find("no user folder"), std::string::npos);
}

}  // namespace
