// content_check CONTENT_DIR: lists every content problem; exit 1 when there is any.
#include <iostream>

#include "tools/content_check/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: content_check CONTENT_DIR\n";
        return 2;
    }
    auto problems = CheckContent(argv[1]);
    for (auto& p : problems) std::cout << p << "\n";
    std::cout << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
