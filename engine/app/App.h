#pragma once
// The application shell: options, the window or headless back end, the frame loop and the
// play-script runner.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace eng {

struct AppOptions {
    bool headless = false;
    std::string script, prefs, lang, scene, shots, settings, content;
    int width = 0, height = 0;  // 0: default
    bool help = false;
};

// Returns 0 when the options are good; 2 with a message in *error otherwise.
int ParseOptions(int argc, char** argv, AppOptions* out, std::string* error);
std::string UsageText();

// What a play script can ask of the game beyond the engine's own commands.
struct ScriptResult {
    bool ok = true;
    std::string expected, found;
};
class ScriptHooks {
public:
    virtual ~ScriptHooks() = default;
    // A fade runs or a scripted animation plays.
    virtual bool Busy() = 0;
    // Handles a game command (set, room, expect flag/int/room/selected/slot/played/event).
    // nullopt: not a game command.
    virtual std::optional<ScriptResult> Command(const std::vector<std::string>& words) = 0;
    virtual bool IsGameCommand(const std::vector<std::string>& words) const = 0;
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    bool Init(const char* argv0, std::string* error);

    World& GetWorld() { return *world_; }
    Resources& GetResources() { return *resources_; }
    const AppOptions& Options() const { return options_; }
    const CanvasMapping& Mapping() const { return mapping_; }

    // Runs at the end of every frame, after the world's step (the save store commits here).
    std::vector<std::function<void()>> endOfFrame;
    // Before a frame's world step: platform events have been gathered.
    std::function<void()> beforeQuit;

    void Frame(float dt);
    void RenderNow();
    bool Screenshot(const std::string& file);
    // Window loop until quit; returns the exit code.
    int RunWindow();
    // Headless: runs the script (or a few frames when there is none); returns the exit code.
    int RunHeadless(ScriptHooks* hooks);

    void SetPaused(bool paused);
    void UpdateOutput();
    // Insets of the display (a notch, rounded corners) in output pixels; a desktop window has
    // none unless a setting simulates them.
    ScreenInsets safeInsets;

private:
    int RunScript(const std::string& file, ScriptHooks* hooks);
    ScriptResult RunCommand(const std::vector<std::string>& words, const std::string& rawLine, ScriptHooks* hooks);
    ScriptResult Tap(const std::string& name);
    Object* FindTarget(const std::string& name) const;

    AppOptions options_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Graphics> graphics_;
    CanvasMapping mapping_;
    bool paused_ = false;
    bool quit_ = false;
};

std::vector<std::string> SplitScriptLine(const std::string& line, bool* ok);

}  // namespace eng
