// The save file on any bytes: opened (a damaged file is moved aside), every value read through the
// game's gate to its progress, then one frame's write committed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/PrefStore.h"
#include "fuzz/FuzzTempDir.h"
#include "game/services/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::TempDir() / "store";
    std::filesystem::remove_all(dir);
    const auto file = dir / "prefs.sqlite";
    fuzz::WriteFile(file, data, size);
    std::string notice;
    auto store = eng::OpenSqlitePrefStore(file.string(), &notice);
    UserData::SetStore(store.get());
    for (const std::string& key : store->Keys()) {
        (void)UserData::GetInt(key);
        (void)UserData::GetFlag(key);
    }
    for (int slot = 1; slot <= 6; ++slot) (void)UserData::GetItemNumber(slot);
    (void)UserData::GetPlayCount();
    UserData::AddInt("PlayCount", 1);
    store->Commit();
    UserData::SetStore(nullptr);
    return 0;
}
