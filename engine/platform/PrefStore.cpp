/*
 * Lays buffered writes over a map of committed values, and builds on that a store that lives only
 * in memory. Reads consult both maps and change neither; a commit folds the pending writes into
 * the committed map, then empties them. Lookups and key lists therefore agree before and after a
 * commit.
 */
#include "engine/platform/PrefStore.h"

#include <utility>

namespace eng {

std::optional<int32_t> PendingPrefWrites::Overlay(const std::string& key, std::optional<int32_t> committed) const {
    // A buffered value wins even after a DeleteAll, since sets_ holds only later Sets: with a=1
    // committed, DeleteAll then Set(b, 2) reads b as 2 and a as absent.
    if (auto it = sets_.find(key); it != sets_.end()) return it->second;
    if (deleteAll_) return std::nullopt;
    return committed;
}

void PendingPrefWrites::ApplyTo(std::map<std::string, int32_t>& committed) const {
    // Clearing after the loop would wipe the values set since the DeleteAll.
    if (deleteAll_) committed.clear();
    for (const auto& [key, value] : sets_) committed[key] = value;
}

std::vector<std::string> PendingPrefWrites::KeysOver(const std::map<std::string, int32_t>& committed) const {
    std::vector<std::string> keys;
    if (!deleteAll_) {
        for (const auto& entry : committed) keys.push_back(entry.first);
    }
    // Both sources are sorted; merge them without duplicates.
    std::vector<std::string> merged;
    merged.reserve(keys.size() + sets_.size());
    auto a = keys.begin();
    auto b = sets_.begin();
    while (a != keys.end() || b != sets_.end()) {
        if (b == sets_.end() || (a != keys.end() && *a < b->first)) {
            merged.push_back(*a++);
        } else {
            // On equal keys the committed one is skipped: committed {a, c} with sets {b, c} gives
            // a, b, c.
            if (a != keys.end() && *a == b->first) ++a;
            merged.push_back((b++)->first);
        }
    }
    return merged;
}

namespace {

class MemoryPrefStore final : public PrefStore {
public:
    explicit MemoryPrefStore(SaveStatus status) : status_(std::move(status)) {}
    std::optional<int32_t> Get(const std::string& key) const override {
        auto it = values_.find(key);
        return pending_.Overlay(key, it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second));
    }
    void Set(const std::string& key, int32_t value) override { pending_.Set(key, value); }
    void DeleteAll() override { pending_.DeleteAll(); }
    bool Commit() override {
        pending_.ApplyTo(values_);
        pending_.Clear();
        return true;
    }
    bool HasPending() const override { return !pending_.Empty(); }
    std::vector<std::string> Keys() const override { return pending_.KeysOver(values_); }
    // Fixed at construction: Commit returns true even when this names a problem.
    SaveStatus Status() const override { return status_; }

private:
    std::map<std::string, int32_t> values_;
    PendingPrefWrites pending_;
    SaveStatus status_;
};

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore(SaveStatus status) {
    return std::make_unique<MemoryPrefStore>(std::move(status));
}

}  // namespace eng
