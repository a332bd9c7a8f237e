/*
 * Collects the names a controller declares, building numbered ones from a range.
 */
#include "game/framework/NameList.h"

#include <algorithm>

NameList& NameList::ObjectRange(const std::string& prefix, int from, int to) {
    // Both ends are included; a from above to adds nothing.
    for (int i = from; i <= to; ++i) objects.push_back(prefix + std::to_string(i));
    return *this;
}

NameList& NameList::Sprites(const std::string& atlasPath, std::initializer_list<std::string> names) {
    for (auto& n : names) sprites.emplace_back(atlasPath, n);
    return *this;
}

NameList& NameList::SpriteRange(const std::string& atlasPath, const std::string& prefix, int from, int to,
                                const std::string& suffix) {
    // Prefix "Cat", 1 to 2 and suffix "_on" give Cat1_on and Cat2_on.
    for (int i = from; i <= to; ++i) sprites.emplace_back(atlasPath, prefix + std::to_string(i) + suffix);
    return *this;
}

bool NameList::HasObject(const std::string& name) const {
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}
