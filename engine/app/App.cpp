#include "engine/app/App.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace eng {

std::string UsageText() {
    return "usage: escape [--headless] [--script FILE] [--prefs FILE] [--lang ja|en] [--scene NAME]\n"
           "              [--shots DIR] [--settings FILE] [--content DIR] [--size WxH] [--help]\n"
           "  --headless       run without a window, stepping exactly 1/60 s per frame\n"
           "  --script FILE    play script to run (headless); exit 0 when it runs to its end, 1 on a failed line\n"
           "  --prefs FILE     save store file (default: the user's data folder)\n"
           "  --lang ja|en     text language (default: the system's preferred language)\n"
           "  --scene NAME     start in that scene once the start-up objects exist\n"
           "  --shots DIR      folder for screenshots written by scripts\n"
           "  --settings FILE  user settings file over content/settings.json\n"
           "  --content DIR    content folder (default: beside the binary)\n"
           "  --size WxH       window size in pixels (default 540x960)\n";
}

int ParseOptions(int argc, char** argv, AppOptions* out, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* dst) {
            if (i + 1 >= argc) {
                *error = "option " + a + " needs a value";
                return false;
            }
            *dst = argv[++i];
            return true;
        };
        if (a == "--headless") {
            out->headless = true;
        } else if (a == "--help" || a == "-h") {
            out->help = true;
        } else if (a == "--script") {
            if (!value(&out->script)) return 2;
        } else if (a == "--prefs") {
            if (!value(&out->prefs)) return 2;
        } else if (a == "--lang") {
            if (!value(&out->lang)) return 2;
            if (out->lang != "ja" && out->lang != "en") {
                *error = "--lang takes ja or en, not " + out->lang;
                return 2;
            }
        } else if (a == "--scene") {
            if (!value(&out->scene)) return 2;
        } else if (a == "--shots") {
            if (!value(&out->shots)) return 2;
        } else if (a == "--settings") {
            if (!value(&out->settings)) return 2;
        } else if (a == "--content") {
            if (!value(&out->content)) return 2;
        } else if (a == "--size") {
            std::string s;
            if (!value(&s)) return 2;
            int w = 0, h = 0;
            if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                *error = "--size takes WIDTHxHEIGHT, not " + s;
                return 2;
            }
            out->width = w;
            out->height = h;
        } else {
            *error = "unknown option " + a;
            return 2;
        }
    }
    if (!out->script.empty() && !out->headless) {
        *error = "--script needs --headless";
        return 2;
    }
    return 0;
}

App::App(AppOptions options) : options_(std::move(options)) {}
App::~App() {
    world_.reset();
    graphics_.reset();
}

bool App::Init(const char* argv0, std::string* error) {
    resources_ = std::make_unique<Resources>(FindContentDir(options_.content, argv0));
    world_ = std::make_unique<World>(resources_.get());
    GraphicsConfig gc;
    gc.headless = options_.headless;
    gc.width = options_.width ? options_.width : (options_.headless ? 1080 : 540);
    gc.height = options_.height ? options_.height : (options_.headless ? 1920 : 960);
    gc.title = "Nyanko Escape";
    graphics_ = Graphics::Create(gc, error);
    if (!graphics_) return false;
    UpdateOutput();
    world_->captureScreen = [this](const std::string& file) {
        RenderNow();
        return graphics_->SavePng(file);
    };
    return true;
}

void App::Frame(float dt) {
    // A paused application is suspended, as on a phone: no frame runs until it comes back.
    if (!paused_) world_->Step(dt);
    for (auto& fn : endOfFrame) fn();
}

void App::UpdateOutput() {
    int w = graphics_->OutputWidth(), h = graphics_->OutputHeight();
    world_->SetOutput(w, h, safeInsets);
    mapping_.Fit(w, h, world_->canvasMatch);
}

void App::RenderNow() {
    UpdateOutput();
    world_->Render(*graphics_, mapping_);
}

bool App::Screenshot(const std::string& file) {
    RenderNow();
    std::filesystem::path p(file);
    if (!options_.shots.empty() && p.is_relative()) p = std::filesystem::path(options_.shots) / p;
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return graphics_->SavePng(p.string());
}

void App::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (world_->onApplicationPause) world_->onApplicationPause(paused);
}

int App::RunWindow() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Window* window = nullptr;
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
                    // A new window shape decides the scaling again.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) world_->canvasMatch = -1;
                    window = SDL_GetWindowFromID(e.window.windowID);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION: {
                    if (!window) window = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID
                                                                                         : e.button.windowID);
                    int ww = 1, wh = 1;
                    if (window) SDL_GetWindowSize(window, &ww, &wh);
                    float sx = ww > 0 ? static_cast<float>(graphics_->OutputWidth()) / ww : 1;
                    float sy = wh > 0 ? static_cast<float>(graphics_->OutputHeight()) / wh : 1;
                    int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                    int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
                    float cx, cy;
                    mapping_.ToCanvas(mx * sx, my * sy, &cx, &cy);
                    if (e.type == SDL_MOUSEMOTION)
                        world_->QueuePointerMove(cx, cy);
                    else if (e.button.button == SDL_BUTTON_LEFT) {
                        if (e.type == SDL_MOUSEBUTTONDOWN)
                            world_->QueuePointerDown(cx, cy);
                        else
                            world_->QueuePointerUp(cx, cy);
                    }
                    break;
                }
                default: break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // after a stall, do not jump whole seconds
        Frame(dt);
        RenderNow();
        // Without vsync (software renderer) keep to about 60 frames a second instead of spinning.
        double spent = (SDL_GetPerformanceCounter() - now) / freq;
        if (paused_)
            SDL_Delay(50);
        else if (spent < 1.0 / 60.0)
            SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    if (beforeQuit) beforeQuit();
    return 0;
}

std::vector<std::string> SplitScriptLine(const std::string& line, bool* ok) {
    std::vector<std::string> words;
    *ok = true;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char n = line[i++];
                    if (n == 'n') w += '\n';
                    else w += n;
                } else {
                    w += c;
                }
            }
            if (!closed) *ok = false;
            words.push_back(w);
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

int App::RunHeadless(ScriptHooks* hooks) {
    if (options_.script.empty()) {
        for (int i = 0; i < 120; ++i) Frame(1.0f / 60.0f);
        if (beforeQuit) beforeQuit();
        return 0;
    }
    int rc = RunScript(options_.script, hooks);
    if (beforeQuit) beforeQuit();
    return rc;
}

static bool KnownEngineCommand(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    if (c == "tap" || c == "wait" || c == "wait-seconds" || c == "screenshot") return w.size() == 2;
    if (c == "settle" || c == "pause" || c == "resume") return w.size() == 1;
    if (c == "expect" && w.size() >= 3) {
        if (w[1] == "scene") return w.size() == 3;
        if (w[1] == "active") return w.size() == 4 && (w[3] == "yes" || w[3] == "no");
        if (w[1] == "text") return w.size() == 4;
    }
    return false;
}

int App::RunScript(const std::string& file, ScriptHooks* hooks) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "cannot read script " << file << "\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Check every line before running any, so a typo never runs half a script.
    std::vector<std::vector<std::string>> parsed(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        bool ok = true;
        parsed[n] = SplitScriptLine(lines[n], &ok);
        if (parsed[n].empty() && ok) continue;
        bool known = ok && (KnownEngineCommand(parsed[n]) || (hooks && hooks->IsGameCommand(parsed[n])));
        if (!known) {
            std::cerr << "line " << n + 1 << ": " << lines[n] << ": unknown script command\n"
                      << "commands: tap NAME | wait N | wait-seconds S | settle | set KEY N | room N | pause | resume |\n"
                      << "  expect scene NAME | expect flag KEY 0|1 | expect int KEY N | expect room N |\n"
                      << "  expect selected N | expect slot S N | expect active NAME yes|no |\n"
                      << "  expect text NAME \"TEXT\" | expect played NAME | expect event NAME | screenshot FILE\n";
            return 2;
        }
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        if (parsed[n].empty()) continue;
        std::string raw = lines[n];
        while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
        size_t s = raw.find_first_not_of(" \t");
        raw = raw.substr(s);
        ScriptResult r = RunCommand(parsed[n], raw, hooks);
        if (!r.ok) {
            std::cout << "line " << n + 1 << ": " << raw << ": " << r.expected << " / " << r.found << std::endl;
            return 1;
        }
    }
    return 0;
}

Object* App::FindTarget(const std::string& name) const {
    std::string leaf = name, parent;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        parent = name.substr(0, slash);
        leaf = name.substr(slash + 1);
    }
    Object* found = nullptr;
    for (Object* o : world_->FindAll(leaf)) {
        if (!o->ActiveInHierarchy()) continue;
        if (!parent.empty()) {
            // "A/B": B somewhere under an object named A (the last path part of A).
            std::string want = parent.substr(parent.rfind('/') == std::string::npos ? 0 : parent.rfind('/') + 1);
            bool under = false;
            for (Object* p = o->Parent(); p; p = p->Parent())
                if (p->Name() == want) under = true;
            if (!under) continue;
        }
        found = o;  // draw order: the last one is the front-most
    }
    return found;
}

ScriptResult App::Tap(const std::string& name) {
    Object* target = FindTarget(name);
    if (!target) return {false, "an active object " + name, "none"};
    Object* withHit = target;
    if (!withHit->GetComponent<HitArea>()) {
        return {false, name + " with a hit area", "no hit area"};
    }
    float x, y;
    world_->HitCentre(withHit, &x, &y);
    Object* hit = world_->HitTest(x, y);
    bool related = false;
    for (Object* p = hit; p; p = p->Parent())
        if (p == target) related = true;
    for (Object* p = target; p; p = p->Parent())
        if (p == hit) related = true;
    if (!hit || !related)
        return {false, "a tap on " + name, hit ? "the point lands on " + hit->Name() : "nothing under the point"};
    world_->QueuePointerDown(x, y);
    world_->QueuePointerUp(x, y);
    Frame(1.0f / 60.0f);
    return {};
}

static std::string Format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

ScriptResult App::RunCommand(const std::vector<std::string>& w, const std::string& raw, ScriptHooks* hooks) {
    (void)raw;
    const float dt = 1.0f / 60.0f;
    const std::string& c = w[0];
    if (c == "tap") return Tap(w[1]);
    if (c == "wait") {
        int n = 0;
        try {
            n = std::stoi(w[1]);
        } catch (...) {
            return {false, "a frame count", w[1]};
        }
        for (int i = 0; i < n; ++i) Frame(dt);
        return {};
    }
    if (c == "wait-seconds") {
        double s = 0;
        try {
            s = std::stod(w[1]);
        } catch (...) {
            return {false, "a number of seconds", w[1]};
        }
        int frames = static_cast<int>(std::lround(s * 60.0));
        for (int i = 0; i < frames; ++i) Frame(dt);
        return {};
    }
    if (c == "settle") {
        double start = world_->UnscaledTime();
        while (true) {
            bool busy = (hooks && hooks->Busy()) || world_->pendingSetups > 0 || world_->SceneLoadPending();
            bool quiet = world_->lastSetupTime < 0 || world_->UnscaledTime() - world_->lastSetupTime >= 0.35 - 1e-9;
            if (!busy && quiet) return {};
            if (world_->UnscaledTime() - start > 60.0)
                return {false, "the game to settle within 60 s", busy ? "still busy" : "views still being set up"};
            Frame(dt);
        }
    }
    if (c == "pause") {
        SetPaused(true);
        Frame(dt);
        return {};
    }
    if (c == "resume") {
        SetPaused(false);
        Frame(dt);
        return {};
    }
    if (c == "screenshot") {
        if (!Screenshot(w[1])) return {false, "a screenshot written to " + w[1], "write failed"};
        return {};
    }
    if (c == "expect" && w[1] == "scene") {
        if (world_->SceneName() != w[2]) return {false, "scene " + w[2], "scene " + world_->SceneName()};
        return {};
    }
    if (c == "expect" && w[1] == "active") {
        bool want = w[3] == "yes";
        Object* o = FindTarget(w[2]);
        bool is = o != nullptr;
        if (want != is) return {false, w[2] + (want ? " active" : " not active"), is ? "active" : "not active"};
        return {};
    }
    if (c == "expect" && w[1] == "text") {
        Object* o = FindTarget(w[2]);
        if (!o) return {false, "an active text box " + w[2], "none"};
        auto* t = o->GetComponent<Text>();
        if (!t) {
            std::vector<Object*> stack{o};
            while (!stack.empty() && !t) {
                Object* cur = stack.back();
                stack.pop_back();
                for (auto& ch : cur->Children())
                    if (ch->ActiveInHierarchy()) {
                        if ((t = ch->GetComponent<Text>())) break;
                        stack.push_back(ch.get());
                    }
            }
        }
        if (!t) return {false, "a text box " + w[2], "no text"};
        auto show = [](const std::string& s) {
            std::string r;
            for (char ch : s) r += ch == '\n' ? std::string("\\n") : std::string(1, ch);
            return "\"" + r + "\"";
        };
        if (t->text != w[3]) return {false, show(w[3]), show(t->text)};
        return {};
    }
    if (hooks) {
        if (auto r = hooks->Command(w)) return *r;
    }
    return {false, "a known command", c + " " + Format(static_cast<double>(w.size()))};
}

}  // namespace eng
