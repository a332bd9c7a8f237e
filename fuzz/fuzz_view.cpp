// A view file on any bytes: read, then built into objects with every component the game registers.
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto content = fuzz::TempDir() / "content";
    fuzz::WriteFile(content / "Prefabs" / "Fuzz.json", data, size);
    eng::Resources resources(content.string());  // a fresh cache: the file is read every time
    if (const nlohmann::json* view = resources.LoadView("Prefabs/Fuzz")) {
        (void)resources.Build(*view, "Prefabs/Fuzz");
    }
    return 0;
}
