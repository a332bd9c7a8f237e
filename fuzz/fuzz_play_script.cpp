// The play-script parser on any text: it either accepts the script or names the first bad line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/app/ScriptRunner.h"
#include "fuzz/FuzzTempDir.h"
#include "game/scripting/GameScriptHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameScriptHooks hooks;
    (void)fuzz::TempDir();  // silences the logs
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<eng::ScriptLine> lines;
    eng::ScriptError error;
    if (!eng::ParseScript(in, &hooks, &lines, &error)) {
        if (error.line < 1) __builtin_trap();  // a rejected script always names its line
    }
    return 0;
}
