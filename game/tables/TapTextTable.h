#pragma once
#include <vector>

struct TapTextRow {
    const char* key;
    int room;
    const char* japanese;
    const char* english;
    const char* se;
    bool continuation;
};

// The game's tap texts (Japanese with English counterparts) and the overseas rows.
const std::vector<TapTextRow>& TapTextRows();
const std::vector<TapTextRow>& OverseasTapTextRows();
