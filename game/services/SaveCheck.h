#pragma once
// What every saved state of the game satisfies, whatever frame the game was stopped in: the bag's
// counters match its slots, each item is in the bag exactly while the flags say it arrived and has
// not left (ItemLife), flags hold 0 or 1, and the few facts that follow one another do.
// Used by the kill campaign's save_check tool and by tests.
#include <string>
#include <vector>

namespace eng {
class PrefStore;
}

// Every broken rule, one sentence each; empty when the save is sound.
std::vector<std::string> SaveCheck(const eng::PrefStore& store);

// Progress is never taken back during a game: every pick-up, use, scenery change, solved lock,
// combination and paid-for hint set in `earlier` is still set in `now` (unless the player started
// over, which erases everything). One sentence per flag lost.
std::vector<std::string> ProgressKept(const eng::PrefStore& earlier, const eng::PrefStore& now);
