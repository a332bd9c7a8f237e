#pragma once
// A parameterised case's description as a test name: "a parent deactivated" -> "AParentDeactivated".
#include <cctype>
#include <string>

inline std::string CaseName(const std::string& description) {
    std::string name;
    bool upper = true;
    for (char ch : description) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name.empty() ? "Case" : name;
}
