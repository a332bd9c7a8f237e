// A keyframe clip file on any bytes: read through the game's loader, then played on a small tree
// (the paths its tracks name that exist get its values) for a few uneven frames past its end.
#include <cstddef>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto content = fuzz::TempDir() / "content";
    fuzz::WriteFile(content / "Animations" / "Fuzz.json", data, size);
    eng::Resources resources(content.string());  // a fresh cache: the file is read every time
    if (!eng::LoadAnimClip(resources, "Fuzz")) return 0;
    eng::World world(&resources);
    eng::Object* root = world.CreateObject("Root");
    for (const char* name : {"Goldfish1", "Splash", "Ripples", "Bear", "Logo"})
        world.CreateObject(name, root)->AddComponent<eng::Sprite>();
    root->AddComponent<eng::Animator>(std::map<std::string, std::string>{{"Go", "Fuzz"}}, "Fuzz");
    for (float dt : {0.0f, 1.0f / 60, 0.5f, 3.0f, 1.0f / 60, 60.0f}) world.Step(dt);
    return 0;
}
