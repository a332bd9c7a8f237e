// content_check CONTENT_DIR: lists every content problem; exit 1 when there is any.
// content_check --dump CONTENT_DIR: writes every view as built (to compare two content folders).
#include <iostream>
#include <string>

#include "tools/content_check/ContentCheck.h"
#include "tools/content_check/ViewDump.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        DumpViews(argv[2], std::cout);
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: content_check CONTENT_DIR | content_check --dump CONTENT_DIR\n";
        return 2;
    }
    auto problems = CheckContent(argv[1]);
    for (auto& p : problems) std::cout << p << "\n";
    std::cout << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
