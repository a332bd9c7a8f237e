#pragma once
// Every outside link the game opens: store pages by platform, the developer page, the social page and
// the privacy policy. All are settings; only https links are ever opened.
#include <string>

enum class PlatformMode { Auto = 0, Editor = 1, Android = 2, iOS = 3 };

class URL {
public:
    static PlatformMode platformMode();
    static std::string GetStoreURL();
    static std::string OtherAppURL();
    static std::string GetTwitterURL();
    static std::string PrivacyPolicyURL();
    static std::string SiblingAppURL(int n);  // 1 to 15
    static std::string SiblingAppURL1() { return SiblingAppURL(1); }

    // Opens the link in the system browser; refuses (logged) anything that is not https.
    static bool Open(const std::string& link);
    static bool IsAllowed(const std::string& link);
    // The last link handed to the browser (tests and scripts).
    static const std::string& LastOpened();
};
