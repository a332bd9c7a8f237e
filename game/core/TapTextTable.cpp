/*
 * Holds the tap texts as two constant tables, which TapTextSetting copies into its maps. The first
 * has every key with both languages; the second has the rows that replace it in overseas play.
 */
#include "game/core/TapTextTable.h"

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Keys must stay unique, as a later row would replace an earlier one in the map.
const std::vector<TapTextRow>& TapTextRows() {
    static const std::vector<TapTextRow> rows = {
        {"QuestClear", 0, "正解にゃ", "Correct, meow!", "answer", false},
        {"QuestFailure", 0, "ハズレにゃ", "Wrong, meow!", "hazure", false},
        {"GetItemBagBefore", 1, "まだ宝を見つけてない", "I haven't found the treasure yet.", "", false},
        {"GetItemHandkerchief", 1, "ポケットからハンカチを手に入れた", "Found a handkerchief in the pocket.", "item_get", false},
        {"UseItemHandkerchiefBefore", 1, "倒れた花瓶から水がこぼれている", "Water is spilling from the fallen vase.", "", false},
        {"GetItemWater", 1, "濡れたハンカチを手に入れた", "Got a wet handkerchief.", "item_get", false},
        {"SynthesisItemButton", 1, "ボタンを手に入れた", "Got a button.", "item_get", false},
        {"SynthesisItemBrush", 2, "筆を手に入れた", "Got a brush.", "item_get", false},
        {"GetItemBall", 2, "７つ目のネコネコボールを手に入れた！", "Got the seventh cat ball!", "special", false},
        {"GetItemPropeller", 6, "よくぞネコネコボールを７つ集めたにゃ～", "You gathered all seven cat balls, meow~", "", true},
        {"GetItemPropellerContinuation1", 6, "なんでも望みをかなえてあげるにゃ～", "I will grant you any wish, meow~", "", true},
        {"GetItemPropellerContinuation2", 6, "なになに空が自由に飛びたい？おやすい御用にゃ～",
         "What's that? You want to fly freely in the sky? Easy, meow~", "", true},
        {"GetItemPropellerContinuation3", 6, "空飛ぶ竹とんぼを手に入れた！", "Got the flying bamboo-copter!", "fanfare", false},
        {"GetItemPropellerAfter", 6, "疲れたにゃ～", "I'm tired, meow~", "", false},
    };
    return rows;
}

// The Japanese column is empty because only the English one is read from these rows. A key added
// here must also be in TapTextRows, or the lookup fails.
const std::vector<TapTextRow>& OverseasTapTextRows() {
    static const std::vector<TapTextRow> rows = {
        {"QuestClear", 0, "", "Correct!", "answer", false},
        {"QuestFailure", 0, "", "Miss!!", "hazure", false},
    };
    return rows;
}
