/*
 * Holds the wording of the hint pages for stages 1 to 17. HintSetting copies the rows into its
 * maps by stage number, and HintManager picks the stage from the saved progress flags, so the
 * numbers here are tied to the order of kStageFlags: row n helps the player until flag n is set,
 * and row 17 serves once all 16 are. The answers spell out puzzle solutions, so a changed puzzle,
 * item name or flag order has to be followed here, in both languages.
 */
#include "game/hints/HintTable.h"

// Item names stand in 「」 (quotes in English) exactly as the bag names them, so the player can match
// a hint to what they hold. Codes are spelled out as the locks show them.
const std::vector<HintRow>& HintRows() {
    // Fields are filled by position: stage, then first hint, second hint and answer in Japanese,
    // then the same three in English. All six texts have one type, so swapped ones compile
    // unnoticed, and a text left out at the end becomes a null pointer, which Build cannot turn
    // into a string. Adjacent literals join with nothing between them, hence the space closing an
    // English piece such as "from the vase. ". The answer of stage 14 speaks of a picture below
    // it, which SetAnswer shows for that number alone, so renumbering that row means changing
    // SetAnswer too.
    static const std::vector<HintRow> rows = {
        {1, "居間の囲炉裏から「灰まみれのボタン」を入手しましょう",
         "「灰まみれのボタン」の汚れを取りましょう。何か拭けるようなものはありませんか？",
         "玄関のコートのポケットから「ハンカチ」を入手して花瓶の水で濡らしてから「灰まみれのボタン」に使用しましょう",
         "Get the \"Ash-covered button\" from the hearth in the living room.",
         "Clean the dirt off the \"Ash-covered button\". Is there anything you could wipe it with?",
         "Take the \"Handkerchief\" from the coat pocket in the entrance and wet it in the water from the vase. "
         "Then combine it with the \"Ash-covered button\": select the \"Wet handkerchief\" in the bag and tap it "
         "again, then select the \"Ash-covered button\" and tap the picture."},
        {2, "廊下の棚のボタンは猫の足の形をしています。足元にあるものを思い浮かべてみましょう",
         "玄関の草履をよく見てみましょう",
         "玄関の草履を左から順に読むと「左右右右左」になります。廊下の棚の左右のボタンをその順に押しましょう",
         "The buttons on the hallway shelf are shaped like a cat's paws. Think about what you find at your feet.",
         "Take a good look at the straw sandals in the entrance.",
         "Read the straw sandals in the entrance from the left by the way their toes point: \"left, right, right, "
         "right, left\". Press the left and right buttons of the hallway shelf in that order."},
        {3, "和室の下の戸棚の謎を解きましょう", "戸棚の鍵と同じ色のものを、どこかで見かけませんでしたか？",
         "廊下の棚の茶釜に触れてタヌキを逃がすと、棚の中のお手玉が見られます。お手玉の花の模様の数に注目しましょう。"
         "答えは「青赤黄緑」です",
         "Solve the puzzle of the lower cupboard in the Japanese room.",
         "Have you seen the colours of the cupboard lock anywhere else?",
         "Touch the tea kettle in the hallway shelf to chase the raccoon dog off, and you can see the bean bags inside "
         "the shelf. Look at the number of flower patterns on the bean bags. The answer is "
         "\"blue, red, yellow, green\"."},
        {4, "台所にいる化け茶釜（タヌキ）を捕まえましょう", "台所の中華鍋を使って罠を作ってみましょう",
         "台所の中華鍋に廊下の棚の「棒」を使って立てかけ、和室の戸棚の「カップ麺」を置きましょう。"
         "タヌキが罠にかかったら中華鍋をタップしましょう",
         "Catch the magic tea kettle (the raccoon dog) in the kitchen.",
         "Try making a trap with the wok in the kitchen.",
         "Prop up the kitchen wok with the \"Rod\" from the hallway shelf, then set the \"Cup noodles\" from the "
         "Japanese-room cupboard under it. Once the raccoon dog is caught, tap the wok."},
        {5, "居間の扉の謎を解きましょう", "扉の鍵と同じ印を、どこかで見かけませんでしたか？",
         "タヌキを捕まえた後の台所の中華鍋の中に、同じ印が描かれています。円の線の数を見て、"
         "居間の扉を「２本、3本、3本、2本」にしましょう",
         "Solve the puzzle on the living-room door.", "Have you seen the marks of the door lock anywhere else?",
         "After you catch the raccoon dog, the same marks are drawn inside the kitchen wok. Count the lines in each "
         "circle and set the living-room door to \"2 lines, 3 lines, 3 lines, 2 lines\"."},
        {6, "庭を探索しましょう", "庭の右側に落ちている「鎌」を入手しましょう",
         "「鎌」で祠の周りの草をすべて刈りましょう。左側に落ちている「刀」を入手しましょう", "Explore the garden.",
         "Pick up the \"Sickle\" lying on the right side of the garden.",
         "Cut all the grass around the shrine with the \"Sickle\", then take the \"Sword\" lying on the left."},
        {7, "居間の棚の扉の謎を解きましょう", "居間の鎧の鞘に「刀」を納めてみましょう",
         "鎧に「刀」を納めると、鎧の胸に暗号が浮かび上がります。暗号はしりとりになっています。"
         "鎧の横のパネルをSの印から始まるしりとりの順に「左上：ブタ、右上：キツネ、右下ネコ、左下：ライオン」にして"
         "OKを押しましょう",
         "Solve the puzzle of the shelf door in the living room.",
         "Try putting the \"Sword\" into the scabbard of the armour in the living room.",
         "Once the \"Sword\" is in the armour, a picture lights up on its chest: a path of animals from the S "
         "mark. Set the panel beside the armour to the big animal in each of its corners, \"top left: pig, top right: "
         "fox, bottom right: cat, bottom left: lion\", and press OK."},
        {8, "居間の囲炉裏で魚を焼きましょう", "「不機嫌な金魚」をもっと広い場所に放してあげましょう",
         "居間の棚から手に入れた「不機嫌な金魚」を庭の池に放すと、お礼に「ライター」をくれます。"
         "「ライター」を居間の囲炉裏に使って火をつけ、「焼き魚」を入手しましょう",
         "Grill the fish over the hearth in the living room.", "Let the \"Grumpy goldfish\" go somewhere roomier.",
         "Release the \"Grumpy goldfish\" from the living-room shelf into the garden pond, and it gives you a "
         "\"Lighter\" as thanks. Light the living-room hearth with the \"Lighter\" and take the \"Grilled fish\"."},
        {9, "風呂場のクマを追い払いボスを助けましょう", "クマの好きそうな食べ物を与えれば、帰ってくれるかもしれません",
         "「焼き魚」を選択した状態でコマンドの「たたかう」を選択すると帰ってくれます。ボスから「育毛剤」を受け取りまし"
         "ょう",
         "Drive the bear out of the bathroom and rescue the boss.",
         "If you give the bear some food it likes, it might go home.",
         "With the \"Grilled fish\" selected, choose the \"Fight\" command and the bear will go home. "
         "Then receive the \"Hair tonic\" from the boss."},
        {10, "居間の木箱の謎を解きましょう", "台所で手に入れた「葉っぱ」を、祠の前のコップに使ってみましょう",
         "庭のコップに「葉っぱ」を浮かべると、葉っぱが上、下、右、左の順に動きます。"
         "居間の木箱のボタンを「上下右左」の順に押して、OKを押しましょう",
         "Solve the puzzle of the wooden box in the living room.",
         "Try using the \"Leaf\" from the kitchen on the glass in front of the shrine.",
         "Float the \"Leaf\" in the glass in the garden and it drifts up, down, right and left. Press the buttons "
         "of the living-room wooden box in the order \"up, down, right, left\", then press OK."},
        {11, "和室の人形の髪をなんとかしましょう", "人形に「育毛剤」を使い、伸びた髪を「ハサミ」で切ってみましょう",
         "「髪の毛」と風呂場で手に入れた「竹の棒」を組み合わせて「筆」を作りましょう"
         "（アイテム欄で「竹の棒」を選んでもう一度タップし、「髪の毛」を選んでから画像をタップします）。"
         "「筆」を和室の硯に使うと「墨の付いた筆」が手に入ります",
         "Do something about the doll's hair in the Japanese room.",
         "Use the \"Hair tonic\" on the doll, then cut the grown hair with the \"Scissors\".",
         "Combine the \"Hair\" with the \"Bamboo stick\" from the bathroom to make a \"Brush\" (select the "
         "\"Bamboo stick\" in the bag and tap it again, then select the \"Hair\" and tap the picture). Use the "
         "\"Brush\" on the inkstone in the Japanese room to get the \"Inked brush\"."},
        {12, "「筆」で字が書けそうな場所を探しましょう", "和室の掛け軸に「墨の付いた筆」を使ってみましょう",
         "掛け軸に字を書くと、裏のくぼみから「ネコネコボール」が手に入ります。"
         "庭の祠の扉を開けて「ネコネコボール」を供えましょう",
         "Find a place where you could write with the \"Brush\".",
         "Try using the \"Inked brush\" on the hanging scroll in the Japanese room.",
         "Write on the hanging scroll and you can take the \"Cat ball\" from the hollow behind it. Open the door "
         "of the shrine in the garden and offer the \"Cat ball\" there."},
        {13, "和室の高い所にある引き戸を開けましょう", "空を飛べれば、高い所にも届きそうです",
         "庭の祠に現れた神様に話しかけると「空飛ぶ竹トンボ」がもらえます。"
         "和室の白いネコに「空飛ぶ竹トンボ」を使いましょう",
         "Open the sliding door high up in the Japanese room.", "If you could fly, you could reach high places.",
         "Talk to the god who has appeared at the shrine in the garden to get the \"Flying bamboo-copter\". "
         "Use the \"Flying bamboo-copter\" on the white cat in the Japanese room."},
        {14, "台所の小さな箱の謎を解きましょう", "屋根裏の破れた障子をよく見てみましょう",
         "屋根裏の障子の穴が空いている場所と同じ位置の、台所の小さな箱のボタンを黒くします。"
         "下の画像のように、6つのボタンを黒くしましょう",
         "Solve the puzzle of the small box in the kitchen.",
         "Take a close look at the torn paper screen in the attic.",
         "Turn black the buttons of the small kitchen box that sit where the attic's paper screen has holes. "
         "Blacken the six buttons as in the picture below."},
        {15, "屋根裏のタンスの「鍵」を探しましょう", "手の届かない所にある「鍵」も、「磁石」なら取れるかもしれません",
         "台所の小さな箱を開けて「磁石」を入手し、廊下の棚の上にある穴に使うと「鍵」が取れます。"
         "その「鍵」で屋根裏のタンスを開けましょう",
         "Find the \"Key\" to the chest of drawers in the attic.",
         "A \"Magnet\" might reach a \"Key\" that your hands can't.",
         "Open the small kitchen box and take the \"Magnet\". Use it on the hole above the hallway shelf to pull "
         "up the \"Key\", then open the chest of drawers in the attic with the \"Key\"."},
        {16, "「小判」を見つけてネズミに渡しましょう", "「バール」でこじ開けられそうな場所はありませんか？",
         "屋根裏のタンスの「バール」を、和室の掛け軸の下の床の間にある小さな扉に使うと「小判」が手に入ります。"
         "「小判」を屋根裏のネズミに渡して「赤い皿」を受け取りましょう",
         "Find a \"Gold coin\" and give it to the mouse.", "Is there anywhere you could pry open with the \"Crowbar\"?",
         "Use the \"Crowbar\" from the attic chest of drawers on the small door in the alcove floor under the "
         "hanging scroll of the Japanese room, and you get the \"Gold coin\". Give the \"Gold coin\" to the mouse "
         "in the attic and take the \"Red dish\" it offers."},
        {17, "屋根裏の木箱の謎を解きましょう", "赤い皿を和室の窓の下の戸棚の皿に重ねてみましょう",
         "お皿の数字を屋根裏の木箱に入力します、答えは「６２３４」です。箱の中身を入手して玄関の扉から脱出しましょう。",
         "Solve the puzzle of the wooden box in the attic.",
         "Try laying the \"Red dish\" on the dishes in the cupboard under the window of the Japanese room.",
         "Enter the numbers on the dishes into the wooden box in the attic: the answer is \"6234\". Take what is "
         "inside the box and escape through the front door."},
    };
    // The vector is static, built on the first call and kept until the program ends, so the
    // reference and the text pointers in its rows stay valid for callers. Lookups go by the stage
    // field and not by position, so a stage without a row shows up only as HintSetting's log line
    // and an empty page.
    return rows;
}
