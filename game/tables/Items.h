#pragma once
// Every item of the game by name, as the item table (ItemSetting.cpp) lists it; the table is
// written with these names and checks at compile time that each stands at its own number.
// Saved data holds the numbers, so they never change.
namespace item {
constexpr int kHandkerchief = 1;
constexpr int kWetHandkerchief = 2;
constexpr int kAshButton = 3;
constexpr int kButton = 4;
constexpr int kCupNoodles = 5;
constexpr int kRod = 6;
constexpr int kTeaKettle = 7;
constexpr int kSickle = 8;
constexpr int kSword = 9;
constexpr int kGoldfish = 10;
constexpr int kLighter = 11;
constexpr int kGrilledFish = 12;
constexpr int kHairTonic = 13;
constexpr int kBambooStick = 14;
constexpr int kLeaf = 15;
constexpr int kScissors = 16;
constexpr int kHair = 17;
constexpr int kBrush = 18;
constexpr int kInkedBrush = 19;
constexpr int kCatBall = 20;
constexpr int kBambooCopter = 21;
constexpr int kMagnet = 22;
constexpr int kKey = 23;
constexpr int kCrowbar = 24;
constexpr int kGoldCoin = 25;
constexpr int kRedDish = 26;
constexpr int kTreasure = 27;
}  // namespace item
