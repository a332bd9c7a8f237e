#pragma once
// Writes every view and scene as the loader builds it, one line per object and per component:
// names, transforms, pictures with the atlas file they resolved to, texts, hit areas, buttons with
// their bound handlers, and the type of every other component. Two content folders whose views
// build the same trees give the same text, however their files are written.
#include <iosfwd>
#include <string>

void DumpViews(const std::string& contentDir, std::ostream& out);
