#pragma once
// The names a controller looks up or builds: objects of its view, sprites of atlases, tap-text
// keys and sound clips. Controllers declare them so the content checker can check every one.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct NameList {
    std::vector<std::string> objects;                          // in the controller's own view
    std::vector<std::pair<std::string, std::string>> sprites;  // atlas path, sprite name
    std::vector<std::string> tapTexts;
    std::vector<std::string> clips;

    NameList& Objects(std::initializer_list<std::string> names) { return Add(objects, names); }
    // prefix + from .. prefix + to, in decimal: ObjectRange("Panel", 1, 4).
    NameList& ObjectRange(const std::string& prefix, int from, int to);
    NameList& Sprites(const std::string& atlasPath, std::initializer_list<std::string> names);
    NameList& SpriteRange(const std::string& atlasPath, const std::string& prefix, int from, int to,
                          const std::string& suffix = "");
    NameList& TapTexts(std::initializer_list<std::string> keys) { return Add(tapTexts, keys); }
    NameList& Clips(std::initializer_list<std::string> names) { return Add(clips, names); }

    bool HasObject(const std::string& name) const;

private:
    NameList& Add(std::vector<std::string>& to, std::initializer_list<std::string> names) {
        to.insert(to.end(), names.begin(), names.end());
        return *this;
    }
};

// A component that declares the names it uses (every LayoutController does).
class DeclaresNames {
public:
    virtual ~DeclaresNames() = default;
    virtual void DeclareNames(NameList& names) = 0;
};
