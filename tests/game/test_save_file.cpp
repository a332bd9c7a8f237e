// The game's save for one run: a second copy on the same file plays read-only and says why.
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "game/services/SaveFile.h"

namespace {

TEST(SaveFile, ASecondCopyOnTheSameSaveReadsItAndNeverWritesIt) {
    const ScratchDir dir("save-file");
    const std::string file = (dir / "prefs.sqlite").string();
    std::optional<SaveFile> first = SaveFile::Open(file, "unused", "unused");
    EXPECT_EQ(first->notice, "");
    EXPECT_EQ(first->store->Status().problem, eng::SaveProblem::None);
    first->store->Set("PlayCount", 3);
    ASSERT_TRUE(first->store->Commit());

    SaveFile second = SaveFile::Open(file, "unused", "unused");
    EXPECT_EQ(second.store->Status().problem, eng::SaveProblem::AlreadyRunning);
    EXPECT_NE(second.notice.find("The game is already running on this save"), std::string::npos) << second.notice;
    EXPECT_EQ(second.store->Get("PlayCount"), 3) << "the first copy's progress";
    second.store->Set("PlayCount", 50);
    second.store->Set("GetItemRod", 1);
    EXPECT_FALSE(second.store->Commit());

    first->store->Set("ItemCount", 1);
    EXPECT_TRUE(first->store->Commit()) << "the first copy saves on";
    first.reset();
    // The first copy is gone; the second still holds nothing and still writes nothing.
    second.store->Set("PlayCount", 51);
    EXPECT_FALSE(second.store->Commit());

    SaveFile third = SaveFile::Open(file, "unused", "unused");
    EXPECT_EQ(third.notice, "");
    EXPECT_EQ(third.store->Status().problem, eng::SaveProblem::None);
    EXPECT_EQ(third.store->Get("PlayCount"), 3);
    EXPECT_EQ(third.store->Get("ItemCount"), 1);
    EXPECT_EQ(third.store->Get("GetItemRod"), std::nullopt);
}

}  // namespace
