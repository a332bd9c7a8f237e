#pragma once
// The engine's built-in components: pictures, text boxes, on-screen buttons and hit areas.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Graphics.h"

namespace eng {

// One picture of an atlas: a named SVG file with its declared size.
struct SpriteAsset {
    std::string name;
    std::string file;
    float width = 0, height = 0;
    Insets slices;  // a frame drawn by nine slices (from the picture's data-slice)
};

// Where the object of a drawing component lands this frame.
struct DrawContext {
    Graphics& g;
    float px, py;    // the object's centre in pixels
    float sx, sy;    // its world scale; negative mirrors
    float toPixels;  // reference units to pixels
    float angle;     // degrees, screen direction
    bool pressed;    // under a button held down: pictures darken a little
};

class Sprite : public Component {
public:
    const SpriteAsset* asset = nullptr;  // nullptr: an image element without a picture (draws nothing)
    Color color;
    float width = 100, height = 100;  // reference units
    void SetSprite(const SpriteAsset* a) { asset = a; }
    void SetNativeSize() {
        if (asset) {
            width = asset->width;
            height = asset->height;
        }
    }
    void Draw(const DrawContext& c) const override;
};

// A plain coloured box (the fade overlay, dimmers, banner strips).
class ColorRect : public Component {
public:
    Color color{0, 0, 0, 1};
    float width = 100, height = 100;
    void Draw(const DrawContext& c) const override;
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 48;
    float minFontSize = 0;  // a text too long for its box shrinks down to this (0: never shrinks)
    TextFace face = TextFace::Body;
    Color color{0.29f, 0.2f, 0.15f, 1};
    TextAlign align = TextAlign::Center;
    float width = 800, height = 100;  // wrap width and box height, reference units
    float padX = 0, padY = 0;         // kept clear inside the box
    TextBox Box() const { return {fontSize, minFontSize, face, align, width, height, padX, padY}; }
    void Draw(const DrawContext& c) const override;
};

class HitArea : public Component {
public:
    float width = 0, height = 0;  // 0: the size of the object's Sprite (or 100)
    float offsetX = 0, offsetY = 0;
    void Size(float* w, float* h) const;
};

// The engine's on-screen button: a click runs every listener, in order.
class Button : public Component {
public:
    bool interactable = true;
    // Guarded buttons ignore taps that globalGuard refuses (a fade is running) and a second tap on
    // themselves within kRepeatGuard seconds, so a double tap never loads a scene twice.
    bool guarded = false;
    static constexpr double kRepeatGuard = 0.3;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }

    bool HandlesPointer(PointerKind k) const override {
        return k == PointerKind::Click || k == PointerKind::Down || k == PointerKind::Up || k == PointerKind::Exit;
    }
    void OnPointer(PointerKind k) override;
    bool Pressed() const { return pressed_; }
    void OnDisable() override { pressed_ = false; }

    // Guard applied before listeners run (the game's scene buttons ignore taps during fades).
    static std::function<bool(Button&)> globalGuard;

private:
    bool pressed_ = false;
    double lastClick_ = -1e9;
};

// A plain pointer-click receiver: every click that reaches it runs each of its handlers, in the
// order they were added, with none of the scene taps' locks.
class ClickHandler : public Component {
public:
    std::vector<std::function<void()>> handlers;
    void Add(std::function<void()> fn) { handlers.push_back(std::move(fn)); }
    bool HandlesPointer(PointerKind k) const override { return k == PointerKind::Click; }
    void OnPointer(PointerKind) override {
        auto copy = handlers;  // a handler may add more or destroy the object
        for (auto& fn : copy) fn();
    }
};

// Sets the text of the handle's text box; a dead handle or an object without one is left alone.
inline void SetText(const ObjRef& ref, const std::string& text) {
    if (auto* t = ref.Component<Text>()) t->text = text;
}

// Components of the game that own views: they resolve button handler names of their view.
class HandlerSource {
public:
    virtual ~HandlerSource() = default;
    // nullptr when the controller has no handler of that name.
    virtual std::function<void()> FindHandler(const std::string& name, int argument) = 0;
};

}  // namespace eng
