#pragma once
// Sharing: the text and link go to the platform's sharing (the desktop's clipboard, the browser's
// share sheet) and the screen capture is saved as PNG beside the save file on the desktop, where
// the player can post them.
#include <string>

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

class Share {
public:
    static void SetFolder(const std::string& folder);
    // Returns the picture's file, or empty when no capture could be written.
    static std::string Send(const std::string& text, const std::string& link);
    static const std::string& LastText();
};

// What a share button shares: its text (both languages) and its link, or this game's store page
// when it has none.
class ShareComponent : public eng::Component {
public:
    ShareComponent(std::string text, std::string textEnglish, std::string link = "")
        : text(std::move(text)), textEnglish(std::move(textEnglish)), link(std::move(link)) {}
    static constexpr const char* kConfigKeys[] = {"text", "en", "link"};  // what FromConfig reads
    static std::unique_ptr<eng::Component> FromConfig(const nlohmann::json& config);
    void Send();
    // The link that Send shares.
    std::string Link() const;
    std::string text, textEnglish, link;
};
