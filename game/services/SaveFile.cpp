/*
 * Chooses the save path, takes the lock on it and then opens the store, gathering what went wrong
 * into one notice; a run without a path gets a store in memory and no lock.
 */
#include "game/services/SaveFile.h"

#include "engine/platform/Platform.h"

SaveFile SaveFile::Open(const std::string& file, const std::string& organisation, const std::string& application) {
    SaveFile save;
    std::string why;
    save.file = file.empty() ? eng::DefaultPrefsFile(organisation, application, &why) : file;
    if (save.file.empty()) {
        save.notice = "Progress is not kept this run: " + why;
        save.store = eng::MakeMemoryPrefStore({eng::SaveProblem::NoSaveFolder, why});
        return save;
    }
    std::string held;
    // Taken before the store is opened, because the result decides heldElsewhere in its options.
    save.lock = eng::LockSave(save.file, &held);
    eng::SqlitePrefStoreOptions options = eng::SaveStoreOptions();
    if (!save.lock) {
        save.notice = held;
        options.heldElsewhere = true;
    }
    std::string opened;
    save.store = eng::OpenSqlitePrefStore(save.file, &opened, options);
    if (!opened.empty()) save.notice += (save.notice.empty() ? "" : "\n") + opened;
    return save;
}
