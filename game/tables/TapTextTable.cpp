/*
 * Holds the words of the text box as two fixed tables: the main rows, with Japanese and English
 * side by side, and the overseas rows, which take the place of the main ones outside Japanese
 * play. TapTextSetting copies both into maps by key when it is constructed, so the order of the
 * rows and their grouping matter only to the reader. A key repeated within one table would not be
 * reported: the later row would overwrite the earlier one.
 */
#include "game/tables/TapTextTable.h"

// Rows are grouped by the room they belong to; room 0 holds the lock results.
// Only the god's propeller speech pages on: each continued key K is followed by K + "Continuation" + n.
const std::vector<TapTextRow>& TapTextRows() {
    // The fields follow TapTextRow: key, room, Japanese, English, sound, continuation. The last is
    // true on a page that has another after it, not on the page that continues:
    // "GetItemPropeller", Continuation1 and Continuation2 hold true, and Continuation3 holds false
    // and ends the speech. To add a fifth page, give it the key ending in Continuation4 and turn
    // the flag of Continuation3 to true. Text left blank must be "" and not nullptr, because RowOf
    // assigns these pointers to std::string. Keys are matched exactly, case included, so a renamed
    // key must be renamed wherever it is looked up.
    static const std::vector<TapTextRow> rows = {
        // Room 0: combination-lock results.
        {"QuestClear", 0, "正解にゃ", "Correct, meow!", "answer", false},
        {"QuestFailure", 0, "ハズレにゃ", "Wrong, meow!", "hazure", false},

        // Room 1: entrance.
        {"GetItemBagBefore", 1, "まだ宝を見つけてない", "I haven't found the treasure yet.", "", false},
        {"GetItemHandkerchief", 1, "ポケットからハンカチを手に入れた", "Found a handkerchief in the pocket.",
         "item_get", false},
        {"UseItemHandkerchiefBefore", 1, "倒れた花瓶から水がこぼれている", "Water is spilling from the fallen vase.",
         "", false},
        {"GetItemWater", 1, "濡れたハンカチを手に入れた", "Got a wet handkerchief.", "item_get", false},
        {"SynthesisItemButton", 1, "ボタンを手に入れた", "Got a button.", "item_get", false},

        // Room 2: Japanese-style room.
        {"GetItemBall", 2, "７つ目のネコネコボールを手に入れた！", "Got the seventh cat ball!", "special", false},
        {"UseItemHairTonicBefore", 2, "強い怨みの念を感じる…", "I can sense a powerful grudge...", "", false},
        {"UseItemScissorsBefore", 2, "今度は伸びすぎてしまった…", "Now the hair has grown far too long...", "", false},
        {"GetItemHair", 2, "人形の髪の毛を手に入れた！", "Got the doll's hair!", "special", false},
        {"GetItemHairAfter", 2, "人形は浄化された", "The doll has been purified.", "", false},
        {"GetItemGold", 2, "小判を手に入れた！", "Got a gold coin!", "Katudon", false},
        {"UseItemBrushBefore", 2, "墨がなみなみと注がれている", "The inkstone is filled to the brim with ink.", "",
         false},
        {"GetItemInk", 2, "墨の付いた筆を手に入れた", "Got a brush dipped in ink.", "item_get", false},
        {"GetItemRamen", 2, "カップ麺を手に入れた", "Got some cup noodles.", "item_get", false},
        {"UseItemPropellerBefore", 2, "高くて手が届かない", "It's too high to reach.", "", false},
        {"SynthesisItemBrush", 2, "筆を手に入れた", "Got a brush.", "item_get", false},
        {"OnClickWhiteCatR2", 2, "空を自由に飛んでみたいにゃ～", "I wish I could fly freely in the sky, meow~", "",
         false},

        // Room 3: hallway.
        {"UseItemMagnetBefore", 3, "穴の底に鍵が落ちているが手が届かない",
         "There's a key at the bottom of the hole, but I can't reach it.", "", false},
        {"GetItemKey", 3, "鍵を手に入れた", "Got a key.", "item_get", false},

        // Room 4: living room.
        {"GetItemButtonAsh", 4, "灰まみれのボタンを手に入れた", "Got an ash-covered button.", "item_get", false},
        {"GetItemFishbowl", 4, "不機嫌な金魚を手に入れた", "Got a grumpy goldfish.", "item_get", false},
        {"UseItemFireBefore", 4, "生の魚だ…火があれば焼けそうだ", "A raw fish... It could be grilled with a fire.", "",
         false},
        {"ShowAfterText", 4, "魚がこんがりと焼けた！", "The fish is nicely grilled!", "", false},
        {"GetItemGrilledFish", 4, "焼き魚を手に入れた", "Got a grilled fish.", "item_get", false},
        {"GetItemScissors", 4, "ハサミを手に入れた", "Got a pair of scissors.", "item_get", false},
        {"OnClickWhiteCatR4", 4, "お庭で遊びたいにゃ～", "I want to play in the garden, meow~", "", false},
        {"OnClickWhiteCatR4After", 4, "空を飛べて楽しかったにゃ～", "Flying through the sky was fun, meow~", "", false},

        // Room 5: kitchen.
        {"UseItemRamenBefore", 5, "何かエサを仕掛ければ捕まえられそうだ",
         "If I set some bait, I might catch something.", "", false},
        {"UseItemRamen", 5, "カップ麺を仕掛けた", "Set the cup noodles as bait.", "", false},
        {"GetItemLeaf", 5, "葉っぱを手に入れた", "Got a leaf.", "item_get", false},
        {"OnClickRamenAfter", 5, "カップ麺はきれいに食べられている…", "The cup noodles have been eaten clean...", "",
         false},
        {"GetItemRod", 5, "棒を手に入れた", "Got a rod.", "item_get", false},
        {"GetItemMagnet", 5, "磁石を手に入れた", "Got a magnet.", "item_get", false},
        {"UseItemRodBefore", 5, "重たそうな中華鍋が置いてある", "A heavy-looking wok is lying here.", "", false},
        {"RaccoonRunning", 5, "タヌキは素早く逃げていった", "The raccoon dog darted away.", "", false},

        // Room 6: garden.
        {"GetItemSickle", 6, "鎌を手に入れた", "Got a sickle.", "item_get", false},
        {"GetItemSword", 6, "刀を手に入れた", "Got a sword.", "item_get", false},
        {"UseItemBallBefore", 6, "丸いくぼみがある…何かをはめられそうだ",
         "There's a round hollow... Something might fit in it.", "", false},
        {"GetItemPropeller", 6, "よくぞネコネコボールを７つ集めたにゃ～", "You gathered all seven cat balls, meow~", "",
         true},
        {"GetItemPropellerContinuation1", 6, "なんでも望みをかなえてあげるにゃ～", "I will grant you any wish, meow~",
         "", true},
        {"GetItemPropellerContinuation2", 6, "なになに空が自由に飛びたい？おやすい御用にゃ～",
         "What's that? You want to fly freely in the sky? Easy, meow~", "", true},
        {"GetItemPropellerContinuation3", 6, "空飛ぶ竹とんぼを手に入れた！", "Got the flying bamboo-copter!", "fanfare",
         false},
        {"GetItemPropellerAfter", 6, "疲れたにゃ～", "I'm tired, meow~", "", false},
        {"UseItemFishbowl", 6, "金魚を池に放してあげた", "Released the goldfish into the pond.", "water_drop", false},
        {"GetItemFire", 6, "金魚からお礼にライターを貰った！", "The goldfish gave me a lighter as thanks!", "item_get",
         false},
        {"UseItemSickleBefore", 6, "背の高い草が生い茂っている", "Tall grass is growing thick here.", "", false},
        {"UseItemLeafBefore", 6, "コップに水がなみなみと注がれている", "The glass is filled to the brim with water.",
         "", false},
        {"UseItemFishbowlAfter", 6, "金魚は池で気持ちよさそうに泳いでいる",
         "The goldfish is swimming happily in the pond.", "", false},
        {"OnClickWhiteCatR6", 6, "ネコネコボールを７つ集めると願いが叶うらしいにゃ",
         "They say your wish comes true if you gather seven cat balls, meow.", "", false},
        {"OnClickWhiteCatR6After", 6, "早く空を飛んでみたいにゃ～", "I can't wait to fly in the sky, meow~", "", false},

        // Room 7: bathroom.
        {"OnClickBoss", 7, "助けを求める目でこちらを見ている…", "He's looking at me with eyes begging for help...", "",
         false},
        {"GetItemHairRestorer", 7, "ボスさんから育毛剤を貰った！", "The boss gave me some hair tonic!", "item_get",
         false},
        {"GetItemWood", 7, "竹の棒を手に入れた", "Got a bamboo stick.", "item_get", false},

        // Room 8: attic.
        {"UseItemKeyBefore", 8, "引き出しに鍵がかかっている", "The drawer is locked.", "", false},
        {"GetItemBar", 8, "バールを手に入れた", "Got a crowbar.", "item_get", false},
        {"UseItemGoldBefore", 8, "小判をくれたらいい物をあげるでチュー",
         "Give me a gold coin and I'll give you something nice, squeak!", "", false},
        {"GetItemDish", 8, "ネズミから赤い皿を貰った！", "The mouse gave me a red dish!", "", false},
        {"OnClickMouse", 8, "小判をありがとうでチュー", "Thanks for the gold coin, squeak!", "", false},
        {"GetItemBag", 8, "お宝らしきものを発見した", "Found something that looks like treasure.", "special", false},
    };
    // The same vector goes out on each call, and its strings are literals, so a reference or a
    // text pointer kept by a caller stays good while the program runs.
    return rows;
}

// A row here replaces the whole main row, not only its words. Outside Japanese play "QuestClear"
// therefore gives "Correct!" and not the "Correct, meow!" of the main table, and its room, sound
// and continuation are read from here as well. That is why "answer" and "hazure" are repeated: a
// row with the sound left blank would not fall back to the main table's sound.
const std::vector<TapTextRow>& OverseasTapTextRows() {
    // The Japanese column is blank because the constructor takes only the English one from these
    // rows. Each key must also stand in the main table: the lookup checks there first and reports
    // a miss before it comes to these rows.
    static const std::vector<TapTextRow> rows = {
        {"QuestClear", 0, "", "Correct!", "answer", false},
        {"QuestFailure", 0, "", "Miss!!", "hazure", false},
    };
    return rows;
}
