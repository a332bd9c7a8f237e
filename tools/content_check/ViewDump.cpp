/*
 * Writes the views and scenes as text, in path order, as they stand after being built rather than
 * as their JSON reads. Each view gets a heading, then its object tree, with a line per object and
 * per component and the depth shown by indentation. Problems met while loading and building are
 * held back and written after the last view, so they do not break up a tree.
 */
#include "tools/content_check/ViewDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <typeinfo>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tools/content_check/ContentCheck.h"

namespace fs = std::filesystem;

namespace {
// Floats as written back exactly (shortest text that reads back to the same float).
std::string F(float v) {
    // Nine significant digits are enough to bring any float back unchanged, and %g drops trailing
    // zeros: 0.5f gives 0.5, 0.1f gives 0.100000001. The longest result is well within 32
    // characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
std::string C(const eng::Color& c) { return "(" + F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a) + ")"; }

std::string TypeName(const eng::Component& c) {
    // Taken through a reference, typeid gives the type of the actual component, not of the base
    // class. The demangled text is allocated with malloc, so it is copied into the string and then
    // freed; if demangling fails, the raw name is used and free gets a null pointer, which is
    // allowed.
    const char* mangled = typeid(c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

void DumpComponent(const eng::Component& c, const std::string& contentDir, const std::string& pad, std::ostream& out) {
    out << pad << "  ";
    // The first cast that fits decides the line, so a type derived from one listed here prints as
    // that one. Anything else prints its type name alone, and changes to its settings do not show
    // in the dump.
    if (auto* s = dynamic_cast<const eng::Sprite*>(&c)) {
        // The path is relative to the content folder, which keeps the output the same wherever
        // that folder lies.
        std::string file = s->asset ? fs::relative(s->asset->file, contentDir).generic_string() : "(none)";
        out << "Sprite " << file << " " << F(s->width) << "x" << F(s->height) << " color" << C(s->color);
    } else if (auto* r = dynamic_cast<const eng::ColorRect*>(&c)) {
        out << "ColorRect " << F(r->width) << "x" << F(r->height) << " color" << C(r->color);
    } else if (auto* t = dynamic_cast<const eng::Text*>(&c)) {
        out << "Text \"" << t->text << "\" size " << F(t->fontSize) << " min " << F(t->minFontSize) << " face "
            << static_cast<int>(t->face) << " align " << static_cast<int>(t->align) << " color" << C(t->color)
            << " box " << F(t->width) << "x" << F(t->height) << " pad " << F(t->padX) << "," << F(t->padY);
    } else if (auto* h = dynamic_cast<const eng::HitArea*>(&c)) {
        out << "HitArea " << F(h->width) << "x" << F(h->height) << " at " << F(h->offsetX) << "," << F(h->offsetY);
    } else if (auto* b = dynamic_cast<const eng::Button*>(&c)) {
        out << "Button guarded " << b->guarded << " interactable " << b->interactable << " handlers "
            << b->onClick.size();
    } else {
        out << TypeName(c);
    }
    out << "\n";
}

void DumpObject(const eng::Object& o, const std::string& contentDir, const std::string& pad, std::ostream& out) {
    out << pad << o.Name() << " active " << o.ActiveSelf() << " pos " << F(o.position.x) << "," << F(o.position.y)
        << "," << F(o.position.z) << " rot " << F(o.rotation) << " scale " << F(o.scale.x) << "," << F(o.scale.y) << ","
        << F(o.scale.z) << " order " << o.sortOrder << " keep " << o.KeptAcrossScenes() << "\n";
    // Components come before children. They are indented two spaces past their object and children
    // four, so a grandchild of the root starts at column 8 and its components at 10.
    for (auto& c : o.Components()) DumpComponent(*c, contentDir, pad, out);
    for (auto& child : o.Children()) DumpObject(*child, contentDir, pad + "    ", out);
}
}  // namespace

void DumpViews(const std::string& contentDir, std::ostream& out) {
    eng::Resources res(contentDir);
    eng::World world(&res);
    std::vector<std::string> problems;
    res.onProblem = [&](const std::string& p) { problems.push_back(p); };
    ForEachView(res, [&](const std::string& rel, const nlohmann::json* view) {
        out << "== " << rel << "\n";
        if (!view) {
            out << "(does not load)\n";
            return;
        }
        // The whole BuiltView is kept, not just its root, so that the owner lives until the tree
        // is written.
        BuiltView built = BuildView(res, rel, *view, problems);
        if (built.root)
            DumpObject(*built.root, res.ContentDir(), "", out);
        else
            out << "(does not build)\n";
    });
    for (auto& p : problems) out << "problem: " << p << "\n";
}
