#pragma once
#include <string>

namespace eng {
class World;
}

// The one-time set-up of a run: language, kept objects (fade overlay, sound) and the first scene.
namespace Startup {
// "ja"/"en" from the command line, else the system's preferred locale.
std::string LanguageName(const std::string& option);
void CreateKeptObjects(eng::World& world);
// Starts decoding the music the scene starts with, so that its first frames do not.
void PrepareMusicOf(const std::string& scene);
}  // namespace Startup
