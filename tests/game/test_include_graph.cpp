// The game's files include one another without a circle: a header and its source count as one
// piece, and no piece reaches itself again through what it includes. The engine never includes
// the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Piece ("game/tables/ItemSetting") -> the pieces its header and source include.
std::map<std::string, std::set<std::string>> IncludeGraph(const std::vector<std::string>& folders) {
    std::map<std::string, std::set<std::string>> graph;
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    for (const std::string& folder : folders)
        for (auto& entry : fs::recursive_directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / folder)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".h" && p.extension() != ".cpp") continue;
            std::string piece = fs::relative(p, ESCAPE_SOURCE_DIR).replace_extension().generic_string();
            auto& out = graph[piece];
            std::ifstream in(p);
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include)) {
                    std::string target = fs::path(m[1].str()).replace_extension().generic_string();
                    if (target != piece) out.insert(target);
                }
        }
    return graph;
}

// Every circle, as the path from a piece back to itself.
std::vector<std::string> Circles(const std::map<std::string, std::set<std::string>>& graph) {
    std::vector<std::string> found;
    std::map<std::string, int> state;  // 1: on the current path, 2: done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& piece) {
        state[piece] = 1;
        path.push_back(piece);
        for (const std::string& next : graph.at(piece)) {
            if (!graph.count(next)) continue;  // outside the folders looked at
            if (state[next] == 1) {
                std::ostringstream circle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    circle << *it << " -> ";
                found.push_back(circle.str() + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[piece] = 2;
    };
    for (auto& [piece, _] : graph)
        if (state[piece] == 0) visit(piece);
    return found;
}

TEST(IncludeGraph, TheGameAndItsToolsHaveNoIncludeCircle) {
    const auto graph = IncludeGraph({"game", "tools"});
    ASSERT_TRUE(graph.count("game/startup/Startup")) << "the sources were not found";
    for (const std::string& circle : Circles(graph)) ADD_FAILURE() << circle;
}

TEST(IncludeGraph, TheCheckFindsACircle) {
    const std::map<std::string, std::set<std::string>> graph = {
        {"a", {"b"}}, {"b", {"c", "outside"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(Circles(graph), std::vector<std::string>{"a -> b -> c -> a"});
    EXPECT_TRUE(Circles({{"a", {"b"}}, {"b", {}}}).empty());
}

TEST(IncludeGraph, TheEngineNeverIncludesTheGame) {
    for (auto& [piece, includes] : IncludeGraph({"engine"}))
        for (const std::string& target : includes)
            EXPECT_NE(target.rfind("game/", 0), 0u) << piece << " includes " << target;
}

}  // namespace
