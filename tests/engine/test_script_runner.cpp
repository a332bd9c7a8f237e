// The play-script runner's reading of scripts and its rule of `settle`.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/ScriptRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

using Words = std::vector<std::string>;

// A quote left open still gives the words read so far, with the rest of the line as the last word,
// and only ok turns false. So `expect text T "open` yields four words and a refusal. Callers must
// look at ok and not at the words alone.
TEST(SplitScriptLine, WordsQuotesEscapesAndComments) {
    struct Case {
        const char* line;
        Words words;
        bool ok;
    };
    // A # starts a comment outside quotes and is plain text inside them. Within quotes \n becomes
    // a line break and \" a quote mark; the raw strings here hand the splitter the backslash
    // itself. An empty pair of quotes still counts as a word, so a text can be compared with
    // nothing.
    const std::vector<Case> cases = {
        {"tap ButtonStart", {"tap", "ButtonStart"}, true},
        {"   wait\t12   ", {"wait", "12"}, true},
        {"# a comment", {}, true},
        {"", {}, true},
        {"tap A/B # the B under A", {"tap", "A/B"}, true},
        {R"(expect text TextArea "two\nlines")", {"expect", "text", "TextArea", "two\nlines"}, true},
        {R"(expect text T "say \"hi\" # not a comment")", {"expect", "text", "T", "say \"hi\" # not a comment"}, true},
        {R"(expect text T "")", {"expect", "text", "T", ""}, true},
        {R"(expect text T "open)", {"expect", "text", "T", "open"}, false},
        {"expect text T \"日本語のテキスト\"", {"expect", "text", "T", "日本語のテキスト"}, true},
    };
    // ok starts false, so a splitter that forgot to set it would fail the good lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool ok = false;
        EXPECT_EQ(eng::SplitScriptLine(c.line, &ok), c.words);
        EXPECT_EQ(ok, c.ok);
    }
}

// The game's side, reduced to one command.
class OneGameCommand : public eng::ScriptHooks {
public:
    bool Busy() override { return false; }
    // Reads w[0] unasked, so it needs at least one word. The count is part of the match: `set
    // GameStart` has two words, is not claimed here, and ends as an unknown command in the test
    // below.
    bool IsGameCommand(const Words& w) const override { return w[0] == "set" && w.size() == 3; }
    std::optional<eng::ScriptResult> Command(const Words&) override { return eng::ScriptResult{}; }
    std::string Usage() const override { return "set KEY N"; }
};

TEST(ParseScript, KeepsCommandsWithTheirLineNumbersAndText) {
    OneGameCommand hooks;
    std::istringstream in("# start\n\n  tap ButtonStart  \nset GameStart 1\r\nsettle # quiet\nexpect active X no\n");
    std::vector<eng::ScriptLine> lines;
    eng::ScriptError error;
    ASSERT_TRUE(eng::ParseScript(in, &hooks, &lines, &error)) << error.message;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "tap ButtonStart");
    EXPECT_EQ(lines[1].words, (Words{"set", "GameStart", "1"}));
    EXPECT_EQ(lines[1].text, "set GameStart 1") << "no carriage return in what failures print";
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[3].words, (Words{"expect", "active", "X", "no"}));
}

// Parsing checks the whole script before anything of it is run, so one bad line refuses it all,
// the good lines round it included.
TEST(ParseScript, ALineThatIsNoCommandStopsTheWholeScriptAndIsNamed) {
    OneGameCommand hooks;
    struct Case {
        const char* bad;
        const char* message;
    };
    // Both the word count and the fixed words are checked: `tap A B` has a word too many, and
    // `maybe` is neither yes nor no. The open quote has a message of its own, since there the
    // splitting fails before any command is looked up.
    const std::vector<Case> cases = {
        {"tapp ButtonStart", "unknown"},
        {"tap", "unknown"},
        {"tap A B", "unknown"},
        {"settle now", "unknown"},
        {"expect active X maybe", "unknown"},
        {"expect text T \"open", "quote"},
        {"set GameStart", "unknown"},
        {"room 3", "unknown"},  // not a command of these hooks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        // The bad line is always the third, after a good command and a comment, so error.line also
        // shows that comments are counted.
        std::istringstream in(std::string("tap ButtonStart\n# comment\n") + c.bad + "\nsettle\n");
        std::vector<eng::ScriptLine> lines;
        eng::ScriptError error;
        EXPECT_FALSE(eng::ParseScript(in, &hooks, &lines, &error));
        EXPECT_EQ(error.line, 3);
        EXPECT_EQ(error.text, c.bad);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    EXPECT_NE(eng::ScriptUsage(&hooks).find("set KEY N"), std::string::npos) << "the game's commands are listed";
    // Without hooks the usage lists the engine's own commands alone.
    EXPECT_EQ(eng::ScriptUsage(nullptr).find("set KEY N"), std::string::npos);
}

TEST(ParseScript, WaitsTakeFromNothingToAnHourAndNothingOdd) {
    struct Case {
        const char* line;
        long long frames;  // -1: a usage error
    };
    // A second is 60 frames, so the hour's limit is 3600 * 60 = 216000 for both commands, and 0.5
    // s gives 30. 4294967297 is 2^32 + 1, which 32 bits would cut to 1; 35791394.2 * 60 is
    // 2147483652, just past the largest signed 32-bit number. Only digits, and for seconds one
    // point, are taken: signs, exponents, hex and the words for infinity are refused.
    const std::vector<Case> cases = {
        {"wait 0", 0},
        {"wait 12", 12},
        {"wait 216000", 216000},
        {"wait 216001", -1},
        {"wait 4294967297", -1},  // wrapped round to 1 once
        {"wait 99999999999999999999", -1},
        {"wait -1", -1},
        {"wait +3", -1},
        {"wait 3x", -1},
        {"wait 1e3", -1},
        {"wait 0x10", -1},
        {"wait nan", -1},
        {"wait 2.5", -1},
        {"wait-seconds 0", 0},
        {"wait-seconds 0.5", 30},
        {"wait-seconds 1.", 60},
        {"wait-seconds 3600", 216000},
        {"wait-seconds 3600.01", -1},
        {"wait-seconds 1e30", -1},
        {"wait-seconds 35791394.2", -1},  // once became a negative frame count
        {"wait-seconds -0.5", -1},
        {"wait-seconds nan", -1},
        {"wait-seconds NaN", -1},
        {"wait-seconds inf", -1},
        {"wait-seconds infinity", -1},
        {"wait-seconds 0x1p4", -1},
        {"wait-seconds 1..2", -1},
        {"wait-seconds .", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string("settle\n") + c.line + "\n");
        std::vector<eng::ScriptLine> lines;
        eng::ScriptError error;
        // No hooks are needed here, as waits belong to the engine's own commands.
        const bool ok = eng::ParseScript(in, nullptr, &lines, &error);
        EXPECT_EQ(ok, c.frames >= 0) << error.message;
        if (c.frames >= 0) {
            // ParseScript only tells whether the line is good, so the frame count is read again
            // from the split words: the first gives the unit, the second the number. frames starts
            // at -1, which no good case expects.
            bool split = false;
            const Words words = eng::SplitScriptLine(c.line, &split);
            long long frames = -1;
            std::string expected;
            EXPECT_TRUE(eng::ParseWaitFrames(words[0], words[1], &frames, &expected));
            EXPECT_EQ(frames, c.frames);
        } else {
            EXPECT_EQ(error.line, 2);
            EXPECT_EQ(error.text, c.line);
            // The refusal has to tell the range, not just that the number is wrong.
            EXPECT_NE(error.message.find(" from 0 to "), std::string::npos) << error.message;
        }
    }
}

TEST(ParseScript, TapsAtAPointOfTheBoxTakeFractionsFromEdgeToEdge) {
    struct Case {
        const char* line;
        float dx, dy;  // ok: the fractions read
        bool ok;
    };
    // The fractions run from -0.5 at one edge to 0.5 at the other with 0 in the middle, so 0.51 is
    // already off the box. A leading minus or point is fine; a plus, an exponent, or a sign or
    // point without digits is not. The last three cases have a wrong word or word count.
    const std::vector<Case> cases = {
        {"tap Tansu at 0.4 0", 0.4f, 0, true}, {"tap Room8/Tansu at -0.5 0.5", -0.5f, 0.5f, true},
        {"tap A at 0 -0.25", 0, -0.25f, true}, {"tap A at .3 -.3", 0.3f, -0.3f, true},
        {"tap A at 0.51 0", 0, 0, false},      {"tap A at 0 -0.6", 0, 0, false},
        {"tap A at 1 0", 0, 0, false},         {"tap A at +0.2 0", 0, 0, false},
        {"tap A at 0.2x 0", 0, 0, false},      {"tap A at 1e-1 0", 0, 0, false},
        {"tap A at nan 0", 0, 0, false},       {"tap A at - 0", 0, 0, false},
        {"tap A at -. 0", 0, 0, false},        {"tap A at 0..1 0", 0, 0, false},
        {"tap A at 0", 0, 0, false},           {"tap A near 0 0", 0, 0, false},
        {"tap A at 0 0 0", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string("settle\n") + c.line + "\n");
        std::vector<eng::ScriptLine> lines;
        eng::ScriptError error;
        EXPECT_EQ(eng::ParseScript(in, nullptr, &lines, &error), c.ok) << error.message;
        if (!c.ok) {
            EXPECT_EQ(error.line, 2);
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        // The words are tap, NAME, at, DX, DY, so the fractions are words 3 and 4.
        const Words& w = lines[1].words;
        // 9 lies outside the range, so a value that was never written cannot pass for a read one.
        float dx = 9, dy = 9;
        std::string expected;
        ASSERT_TRUE(eng::ParseTapOffset(w[3], &dx, &expected));
        ASSERT_TRUE(eng::ParseTapOffset(w[4], &dy, &expected));
        EXPECT_FLOAT_EQ(dx, c.dx);
        EXPECT_FLOAT_EQ(dy, c.dy);
    }
    EXPECT_NE(eng::ScriptUsage(nullptr).find("tap NAME at DX DY"), std::string::npos);
}

// A point of a box: fractions of its size from its centre, turned and scaled with the object.
TEST(HitPoint, FractionsOfTheHitBoxFollowTheObjectsTransform) {
    eng::Resources resources("");
    eng::World world(&resources);
    eng::Object* o = world.CreateObject("Box");
    o->position = {100, 50, 0};
    auto* hit = o->AddComponent<eng::HitArea>();
    hit->width = 200;
    hit->height = 100;
    hit->offsetX = 10;
    struct Case {
        float rotation, scale, fx, fy, x, y;
    };
    // The fraction is taken of the unscaled box, the offset added, then the sum scaled, turned and
    // moved. With fx 0.5: 10 + 0.5 * 200 = 110, so x is 210; at scale 2 it is 100 + 220 = 320;
    // turned by 90 the 110 points up, giving 100, 50 + 110 = 160.
    const std::vector<Case> cases = {
        {0, 1, 0, 0, 110, 50},  // the centre of the box, not of the object
        {0, 1, 0.5f, 0.5f, 210, 100}, {0, 1, -0.5f, -0.25f, 10, 25}, {0, 2, 0.5f, 0, 320, 50},
        {90, 1, 0.5f, 0, 100, 160},  // turned a quarter anticlockwise: the right edge is on top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rotation << " " << c.scale << " " << c.fx << " " << c.fy);
        // One object serves all cases, so each sets both rotation and scale and nothing carries
        // over from the case before.
        o->rotation = c.rotation;
        o->scale = {c.scale, c.scale, 1};
        float x = 0, y = 0;
        world.HitPoint(o, c.fx, c.fy, &x, &y);
        EXPECT_NEAR(x, c.x, 0.01f);
        EXPECT_NEAR(y, c.y, 0.01f);
        // Just inside that point is the box, so a tap there reaches the object; just outside is not.
        world.HitPoint(o, c.fx * 0.98f, c.fy * 0.98f, &x, &y);
        EXPECT_EQ(world.HitTest(x, y), o);
        // The centre times 1.04 is still the centre, so it has no point outside to try. For the
        // others one fraction past 0.5 is enough: -0.5, -0.25 becomes -0.52, -0.26, which is out
        // on x alone.
        if (c.fx != 0 || c.fy != 0) {
            world.HitPoint(o, c.fx * 1.04f, c.fy * 1.04f, &x, &y);
            EXPECT_EQ(world.HitTest(x, y), nullptr);
        }
    }
}

TEST(Settle, WaitsForTheGameAndForViewsToBeSetUpAndQuiet) {
    eng::Resources resources(ESCAPE_SOURCE_DIR "/content");
    eng::World world(&resources);
    auto step = [&] {
        world.Step(1.0f / 60.0f);
        return true;
    };
    // A world without any set-up has no quiet time to wait for, so only the busy flag holds it
    // back.
    EXPECT_TRUE(eng::IsSettled(world, false)) << "nothing was ever set up";
    EXPECT_FALSE(eng::IsSettled(world, true));

    // The busy test is true ten times and false on the eleventh call. Settle asks it before each
    // step, so exactly ten frames are run.
    int busyFrames = 10, frames = 0;
    std::string why;
    ASSERT_TRUE(eng::Settle(
        world, [&] { return busyFrames-- > 0; }, [&] { return ++frames, step(); }, &why));
    EXPECT_EQ(frames, 10);

    // A pending set-up keeps the world unsettled by itself, however much time passes. Once none is
    // pending, the quiet time counts from lastSetupTime: 0.35 s * 60 is 21 frames.
    world.lastSetupTime = world.UnscaledTime();
    world.pendingSetups = 1;
    EXPECT_FALSE(eng::IsSettled(world, false));
    world.pendingSetups = 0;
    frames = 0;
    ASSERT_TRUE(eng::Settle(
        world, nullptr, [&] { return ++frames, step(); }, &why));
    EXPECT_EQ(frames, 21) << "0.35 s after the last set-up, counted in whole frames";

    // A game that never stops being busy must not hang the run: Settle gives up and says why.
    EXPECT_FALSE(eng::Settle(
        world, [] { return true; }, step, &why));
    EXPECT_EQ(why, "still busy");
    // A step that returns false ends the wait at once, and the reason then is the stop, though the
    // game is busy too.
    EXPECT_FALSE(eng::Settle(
        world, [] { return true; }, [] { return false; }, &why));
    EXPECT_EQ(why, "the run was stopped");
}

}  // namespace
