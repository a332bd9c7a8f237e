// One game at a time on a save: a second lock on the same save is refused with a sentence for the
// player, and the system drops a lock when its holder ends, a kill included.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ScratchDir.h"
#include "engine/platform/SaveLock.h"

namespace fs = std::filesystem;

namespace {

TEST(SaveLock, ASecondLockOnTheSameSaveIsRefusedUntilTheFirstEnds) {
    const ScratchDir dir("save-lock");
    const std::string save = (dir / "prefs.sqlite").string();
    std::string error = "unset";
    auto first = eng::LockSave(save, &error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(error, "");

    auto second = eng::LockSave(save, &error);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error.rfind("The game is already running on this save (" + save + ")", 0), 0u) << error;
    EXPECT_NE(eng::LockSave((dir / "other.sqlite").string(), &error), nullptr) << "another save is free";

    first.reset();
    EXPECT_NE(eng::LockSave(save, &error), nullptr) << error;
    EXPECT_FALSE(fs::exists(save)) << "the lock never makes the save itself";
}

// A holder that ends by SIGKILL, and one that ends normally, each leave the save free.
TEST(SaveLock, AGameKilledOrEndedLeavesNoLockBehind) {
    const ScratchDir dir("save-lock");
    const std::string save = (dir / "prefs.sqlite").string();
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "ended");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            std::string error;
            auto lock = eng::LockSave(save, &error);
            const char held = lock ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(2);
            if (kill) pause();  // holds the lock until killed
            _exit(0);           // ends without releasing anything by hand
        }
        close(ready[1]);
        char held = 0;
        ASSERT_EQ(read(ready[0], &held, 1), 1);
        close(ready[0]);
        EXPECT_EQ(held, 'y');
        std::string error;
        if (kill) {
            EXPECT_EQ(eng::LockSave(save, &error), nullptr) << "held while the other process lives";
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        auto lock = eng::LockSave(save, &error);
        EXPECT_NE(lock, nullptr) << error;
    }
}

// A lock that cannot be taken for another reason than a second game (its file is a folder here)
// does not claim one: the caller plays on with the store's own rules.
TEST(SaveLock, ALockFileThatCannotBeUsedIsNoSecondGame) {
    const ScratchDir dir("save-lock");
    const std::string save = (dir / "prefs.sqlite").string();
    fs::create_directory(save + ".lock");
    std::string error = "unset";
    EXPECT_NE(eng::LockSave(save, &error), nullptr);
    EXPECT_EQ(error, "");
}

}  // namespace
