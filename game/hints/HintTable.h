#pragma once
#include <vector>

// One stage's three hints, rising in explicitness, in Japanese with English counterparts.
struct HintRow {
    int stage;  // 1 to 17
    const char* firstJa;
    const char* secondJa;
    const char* answerJa;
    const char* firstEn;
    const char* secondEn;
    const char* answerEn;
};

// The game's hints, one row per stage in order.
const std::vector<HintRow>& HintRows();
