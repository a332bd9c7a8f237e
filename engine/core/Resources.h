#pragma once
// Content: resource paths map to files under the content folder ("Prefabs/Room1/Room1" ->
// content/Prefabs/Room1/Room1.json, "Images/Room_Texture1" -> the folder of SVG sprites,
// "Sounds/SE/pyoko" -> content/Sounds/SE/pyoko.ogg).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Components.h"

namespace eng {

class World;

using Atlas = std::map<std::string, SpriteAsset>;
using ComponentFactory = std::function<std::unique_ptr<Component>(const nlohmann::json& config)>;

class Resources {
public:
    explicit Resources(std::string contentDir);
    ~Resources();  // out of line: the cached views are complete only there
    const std::string& ContentDir() const { return dir_; }

    // Every SVG of the atlas folder, keyed by file name without extension; nullptr if the folder is
    // missing (logged). Loaded once and cached; pictures are rasterised only when drawn.
    const Atlas* LoadAtlas(const std::string& path);
    // A view or scene file; nullptr when missing or malformed (logged, naming the file).
    const nlohmann::json* LoadView(const std::string& path);
    const nlohmann::json* LoadScene(const std::string& sceneName);
    std::string SoundFile(const std::string& path) const;  // may not exist
    bool Exists(const std::string& relativeFile) const;

    // Builds the object tree of a view (not yet part of the world). nullptr when missing. An object
    // naming a sprite without an atlas takes the "defaultAtlas" of the nearest object holding one,
    // itself first (usually the view's root).
    std::shared_ptr<Object> Build(const nlohmann::json& view, const std::string& pathForLog, Object* parent = nullptr);

    // configKeys: the settings the factory reads from the component's entry (besides "type").
    static void RegisterComponent(const std::string& type, ComponentFactory factory,
                                  std::vector<std::string> configKeys = {});
    static bool HasComponentType(const std::string& type);
    static std::unique_ptr<Component> CreateComponent(const std::string& type, const nlohmann::json& config);

    // What the building of an object of a view does not read, with the object's name: its own
    // keys, "Type.key" for the settings of its components and controller (an unknown component
    // type is reported when built). Children are not looked into. Building ignores these keys, so
    // a misspelt one loads silently: the content checker names them.
    static std::vector<std::string> UnknownKeys(const nlohmann::json& object);

    // Content problems met while building views: "view: what is wrong". Logged as well.
    std::function<void(const std::string& problem)> onProblem;

private:
    std::shared_ptr<Object> BuildObject(const nlohmann::json& j, const std::string& path,
                                        const std::string& inheritedAtlas);
    void BindButtons(Object* o, const nlohmann::json& j, const std::string& path, Object* viewRoot);
    std::string dir_;
    std::map<std::string, std::unique_ptr<Atlas>> atlases_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> views_;
};

// The factory REGISTER_COMPONENT uses: T::FromConfig(config) where T reads settings from its view,
// else a default-constructed T.
// The settings T reads are T::kConfigKeys (a component without FromConfig reads none).
template <class T> bool RegisterComponentType(const char* type) {
    std::vector<std::string> keys;
    if constexpr (requires { T::kConfigKeys; }) keys.assign(std::begin(T::kConfigKeys), std::end(T::kConfigKeys));
    Resources::RegisterComponent(
        type,
        [](const nlohmann::json& config) -> std::unique_ptr<Component> {
            if constexpr (requires { T::FromConfig(config); })
                return T::FromConfig(config);
            else
                return std::make_unique<T>();
        },
        std::move(keys));
    return true;
}

// Finds the content folder: explicit option, else "content" beside the executable, else ./content.
std::string FindContentDir(const std::string& option, const char* argv0);

}  // namespace eng

// Makes a component type available to views under its class name, or under the name given:
//   REGISTER_COMPONENT(Room1Controller);
//   REGISTER_COMPONENT(LocalizedText, "Localized");
#define REGISTER_COMPONENT(Type, ...)                      \
    [[maybe_unused]] static const bool Type##_registered = \
        eng::RegisterComponentType<Type>(ESCAPE_TYPE_NAME(Type __VA_OPT__(, ) __VA_ARGS__))
#define ESCAPE_TYPE_NAME(...) \
    ESCAPE_TYPE_NAME_PICK(__VA_ARGS__, ESCAPE_TYPE_NAME_GIVEN, ESCAPE_TYPE_NAME_OWN)(__VA_ARGS__)
#define ESCAPE_TYPE_NAME_PICK(a, b, chosen, ...) chosen
#define ESCAPE_TYPE_NAME_OWN(Type) #Type
#define ESCAPE_TYPE_NAME_GIVEN(Type, name) name
