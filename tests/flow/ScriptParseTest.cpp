// Reading input scripts: every command's arguments, comments and blank lines, and the line number
// and reason of a malformed line.
#include <gtest/gtest.h>

#include <map>

#include "dev/ScriptRunner.h"

namespace lantern::test {
namespace {

using Kind = ScriptCommand::Kind;

// Parses a text that should hold exactly one command. Fatal assertions need a void function, so a
// bad text is recorded as a failure and a default command is returned; the caller's own checks
// then go on without touching an empty result.
ScriptCommand One(const std::string& text) {
    std::string error;
    auto commands = ScriptRunner::Parse(text, error);
    EXPECT_TRUE(commands) << text << ": " << error;
    // The optional is tested first, so size() is never asked of an empty one.
    if (!commands || commands->size() != 1) {
        ADD_FAILURE() << text << " did not give one command";
        return {};
    }
    return commands->front();
}

TEST(ScriptParseTest, EachCommandTakesItsArguments) {
    ScriptCommand c = One("wait 1.5");
    EXPECT_EQ(c.kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c.seconds, 1.5f);

    // A timeout left out is filled in by the parser, so a played command carries its limit in
    // `seconds` whether the script gave one or not.
    c = One("wait-idle");
    EXPECT_EQ(c.kind, Kind::WaitIdle);
    EXPECT_FLOAT_EQ(c.seconds, ScriptRunner::kDefaultIdleTimeout);
    EXPECT_FLOAT_EQ(One("wait-idle 4").seconds, 4.0f);
    EXPECT_EQ(One("wait-delivered").kind, Kind::WaitDelivered);
    EXPECT_FLOAT_EQ(One("wait-delivered 2").seconds, 2.0f);

    // Coordinates may be fractional. The exact comparison is sound because 540.5, like -3.5 and
    // 0.25 below, has an exact float value.
    c = One("tap 960 540.5");
    EXPECT_EQ(c.kind, Kind::Tap);
    EXPECT_EQ(c.point, glm::vec2(960.0f, 540.5f));
    c = One("tap-world -3.5 0.25");
    EXPECT_EQ(c.kind, Kind::TapWorld);
    EXPECT_EQ(c.point, glm::vec2(-3.5f, 0.25f));
    c = One("tap-object HUD/Main/UseButton");
    EXPECT_EQ(c.kind, Kind::TapObject);
    EXPECT_EQ(c.text, "HUD/Main/UseButton");
    // `text` holds the object's path and `seconds` the length of the press. Unlike the timeouts,
    // this number has no default, as the error cases show.
    c = One("press-object MiniGame28/Btn2 3.5");
    EXPECT_EQ(c.kind, Kind::PressObject);
    EXPECT_EQ(c.text, "MiniGame28/Btn2");
    EXPECT_FLOAT_EQ(c.seconds, 3.5f);

    // The name is turned into a Key during parsing, so a misspelt key stops the script before
    // anything is played.
    c = One("key Escape");
    EXPECT_EQ(c.kind, Kind::Key);
    EXPECT_EQ(c.key, Key::Escape);
    EXPECT_EQ(One("key space").key, Key::Space) << "key names ignore case";
    EXPECT_EQ(One("key PadStart").key, Key::PadStart);
    EXPECT_EQ(One("key Backspace").key, Key::Backspace);
    c = One("key-down PadB");
    EXPECT_EQ(c.kind, Kind::KeyDown);
    EXPECT_EQ(c.key, Key::PadB);
    c = One("key-up Up");
    EXPECT_EQ(c.kind, Kind::KeyUp);
    EXPECT_EQ(c.key, Key::Up);

    // The direction is kept as one flag for all commands that have one: true is right and false is
    // left.
    c = One("hold right");
    EXPECT_EQ(c.kind, Kind::Hold);
    EXPECT_TRUE(c.right);
    c = One("release left");
    EXPECT_EQ(c.kind, Kind::Release);
    EXPECT_FALSE(c.right);

    c = One("assert-map 20");
    EXPECT_EQ(c.kind, Kind::AssertMap);
    EXPECT_EQ(c.number, 20);
    // `number` is the switch and `state` the value expected, with 1 as true and 0 as false; other
    // values are refused.
    c = One("assert-switch 160 1");
    EXPECT_EQ(c.kind, Kind::AssertSwitch);
    EXPECT_EQ(c.number, 160);
    EXPECT_TRUE(c.state);
    EXPECT_FALSE(One("assert-switch 7 0").state);
    c = One("assert-item 3");
    EXPECT_EQ(c.kind, Kind::AssertItem);
    EXPECT_EQ(c.number, 3);
    EXPECT_EQ(One("assert-no-item 4").kind, Kind::AssertNoItem);
    c = One("assert-scene GameScene");
    EXPECT_EQ(c.kind, Kind::AssertScene);
    EXPECT_EQ(c.text, "GameScene");
    // `text` serves several commands: object paths, scene names and file names all arrive in it,
    // and `kind` says how to read it.
    c = One("screenshot out/menu.png");
    EXPECT_EQ(c.kind, Kind::Screenshot);
    EXPECT_EQ(c.text, "out/menu.png");
}

// The commands that play the game at a higher level. Most take an optional last number, and each
// such number is tried both left out and given, so that a default cannot hide an argument that is
// ignored.
TEST(ScriptParseTest, PlayCommandsTakeTheirArguments) {
    // Only x is given, and it lands in the x of the point that the tap commands use too.
    ScriptCommand c = One("walk-to -8.5");
    EXPECT_EQ(c.kind, Kind::WalkTo);
    EXPECT_FLOAT_EQ(c.point.x, -8.5f);
    EXPECT_FLOAT_EQ(c.seconds, ScriptRunner::kDefaultWalkTimeout);
    EXPECT_FLOAT_EQ(One("walk-to 3 12").seconds, 12.0f);

    // cross shares its default timeout with walk-to. Its direction ignores case, as the capitals
    // in the next cross show.
    c = One("cross left");
    EXPECT_EQ(c.kind, Kind::Cross);
    EXPECT_FALSE(c.right);
    EXPECT_FLOAT_EQ(c.seconds, ScriptRunner::kDefaultWalkTimeout);
    c = One("cross RIGHT 9");
    EXPECT_TRUE(c.right);
    EXPECT_FLOAT_EQ(c.seconds, 9.0f);

    c = One("read");
    EXPECT_EQ(c.kind, Kind::Read);
    EXPECT_FLOAT_EQ(c.seconds, ScriptRunner::kDefaultReadTimeout);
    EXPECT_FLOAT_EQ(One("read 30").seconds, 30.0f);

    // choose takes the rest of the line as one text, whereas drag-object splits its rest at the
    // space into two paths.
    c = One("choose 没事 去玩吧");
    EXPECT_EQ(c.kind, Kind::Choose);
    EXPECT_EQ(c.text, "没事 去玩吧") << "a choice's words may hold spaces";

    c = One("select-item 41");
    EXPECT_EQ(c.kind, Kind::SelectItem);
    EXPECT_EQ(c.number, 41);

    // The first pair is where the drag starts and goes to `point`; the second is where it ends and
    // goes to `to`.
    c = One("drag-world -1 0.5 2 -3");
    EXPECT_EQ(c.kind, Kind::DragWorld);
    EXPECT_EQ(c.point, glm::vec2(-1.0f, 0.5f));
    EXPECT_EQ(c.to, glm::vec2(2.0f, -3.0f));
    // The object dragged is in `text` and the one it is dropped on in `target`, so mixing up the
    // two fields would reverse the drag.
    c = One("drag-object MiniGame9/Herbs/2 MiniGame9/Pot");
    EXPECT_EQ(c.kind, Kind::DragObject);
    EXPECT_EQ(c.text, "MiniGame9/Herbs/2");
    EXPECT_EQ(c.target, "MiniGame9/Pot");
    // Fills `text`, `point` and `to` together, and all five arguments are required.
    c = One("drag-near MiniGame32/Disc -1.8 1.8 0 1.8");
    EXPECT_EQ(c.kind, Kind::DragNear);
    EXPECT_EQ(c.text, "MiniGame32/Disc");
    EXPECT_EQ(c.point, glm::vec2(-1.8f, 1.8f));
    EXPECT_EQ(c.to, glm::vec2(0.0f, 1.8f));

    c = One("assert-position -33.47 -1.04");
    EXPECT_EQ(c.kind, Kind::AssertPosition);
    // These decimals have no exact float value. Equality holds because the parsed text and the
    // literal round to the same float, so a parser that rounded differently would fail here.
    EXPECT_EQ(c.point, glm::vec2(-33.47f, -1.04f));
    EXPECT_FLOAT_EQ(c.tolerance, ScriptRunner::kDefaultTolerance);
    EXPECT_FLOAT_EQ(One("assert-position 1 2 0.5").tolerance, 0.5f);
    c = One("assert-shown UI/NextChapterPanel");
    EXPECT_EQ(c.kind, Kind::AssertShown);
    EXPECT_EQ(c.text, "UI/NextChapterPanel");
    EXPECT_EQ(One("assert-hidden HUD/MainPanel/EventBtn").kind, Kind::AssertHidden);
}

TEST(ScriptParseTest, LogKeepsTheWholeRestOfTheLine) {
    // Spaces around the text are dropped but those inside stay. The # is kept as well, although in
    // other commands it starts a comment, so a log line cannot carry one.
    ScriptCommand c = One("log   第 2 章 # 开始  ");
    EXPECT_EQ(c.kind, Kind::Log);
    EXPECT_EQ(c.text, "第 2 章 # 开始");
}

TEST(ScriptParseTest, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    std::string error;
    auto commands = ScriptRunner::Parse(
        "# a new game\n\n   \nwait 1   # the logo\r\n\t# indented comment\nassert-scene X\n",
        error);
    ASSERT_TRUE(commands) << error;
    // Fatal, because the checks below index both commands.
    ASSERT_EQ(commands->size(), 2u);
    EXPECT_EQ((*commands)[0].kind, Kind::Wait);
    EXPECT_EQ((*commands)[0].line, 4);
    EXPECT_EQ((*commands)[1].kind, Kind::AssertScene);
    EXPECT_EQ((*commands)[1].line, 6);
}

// A malformed line and the whole message Parse should give for it, including the line it stands
// on.
struct BadLine {
    const char* text;
    const char* error;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.text;
}

// Needs no engine or scene, since parsing is a plain function of the text; hence the bare
// TestWithParam base.
class ScriptParseErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrorTest, NamesTheLineAndTheReason) {
    std::string error;
    const std::string script = std::string("wait 1\n# fine so far\n") + GetParam().text + "\n";
    // One bad line makes the whole result empty: the valid wait before it is not handed back as a
    // partial script.
    EXPECT_FALSE(ScriptRunner::Parse(script, error));
    EXPECT_EQ(error, GetParam().error);
}

// The cases cover four kinds of mistake: too few words, too many, words that are not wholly a
// number ("2s", "nan", "2.5" for a map), and numbers out of range, such as a timeout of 0 or a
// negative tolerance. In "choose # nothing" the comment is cut off first, leaving no text. No name
// function is given, so these tests are numbered and PrintTo supplies the readable part.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseErrorTest,
    ::testing::Values(
        BadLine{"jump 3", "line 3: unknown command 'jump'"},
        BadLine{"wait", "line 3: wait needs a number of seconds"},
        BadLine{"wait -1", "line 3: wait needs a number of seconds"},
        BadLine{"wait 2s", "line 3: wait needs a number of seconds"},
        BadLine{"wait nan", "line 3: wait needs a number of seconds"},
        BadLine{"wait-idle 0", "line 3: wait-idle takes at most a timeout in seconds"},
        BadLine{"wait-delivered x", "line 3: wait-delivered takes at most a timeout in seconds"},
        BadLine{"tap 10", "line 3: tap needs X Y"},
        BadLine{"tap 10 20 30", "line 3: tap needs X Y"},
        BadLine{"tap-world x 1", "line 3: tap-world needs X Y"},
        BadLine{"tap-object", "line 3: tap-object needs a path"},
        BadLine{"press-object A", "line 3: press-object needs a path and SECONDS"},
        BadLine{"press-object A -1", "line 3: press-object needs a path and SECONDS"},
        BadLine{"key", "line 3: key needs a key name"},
        BadLine{"key Meta", "line 3: unknown key 'Meta'"},
        BadLine{"key-down", "line 3: key-down needs a key name"},
        BadLine{"key-up Up Down", "line 3: key-up needs a key name"},
        BadLine{"hold up", "line 3: hold needs left or right"},
        BadLine{"release", "line 3: release needs left or right"},
        BadLine{"assert-map 2.5", "line 3: assert-map needs a map number"},
        BadLine{"assert-switch 5 2", "line 3: assert-switch needs N 0 or N 1"},
        BadLine{"assert-switch 5", "line 3: assert-switch needs N 0 or N 1"},
        BadLine{"assert-item", "line 3: assert-item needs an item number"},
        BadLine{"assert-no-item x", "line 3: assert-no-item needs an item number"},
        BadLine{"assert-scene", "line 3: assert-scene needs a scene name"},
        BadLine{"screenshot", "line 3: screenshot needs a file name"},
        BadLine{"walk-to", "line 3: walk-to needs X and at most a timeout in seconds"},
        BadLine{"walk-to 1 0", "line 3: walk-to needs X and at most a timeout in seconds"},
        BadLine{"cross up", "line 3: cross needs left or right and at most a timeout in seconds"},
        BadLine{"cross left 1 2",
                "line 3: cross needs left or right and at most a timeout in seconds"},
        BadLine{"read x", "line 3: read takes at most a timeout in seconds"},
        BadLine{"choose", "line 3: choose needs the choice's text"},
        BadLine{"choose # nothing", "line 3: choose needs the choice's text"},
        BadLine{"select-item", "line 3: select-item needs an item number"},
        BadLine{"drag-world 1 2 3", "line 3: drag-world needs X1 Y1 X2 Y2"},
        BadLine{"drag-object A", "line 3: drag-object needs two object paths"},
        BadLine{"drag-near A 1 2 3", "line 3: drag-near needs PATH X1 Y1 X2 Y2"},
        BadLine{"assert-position 1", "line 3: assert-position needs X Y and at most a tolerance"},
        BadLine{"assert-position 1 2 -1",
                "line 3: assert-position needs X Y and at most a tolerance"},
        BadLine{"assert-shown", "line 3: assert-shown needs an object path"},
        BadLine{"assert-hidden a b", "line 3: assert-hidden needs an object path"}));

// Script points count down from the top left of a 1920 x 1080 picture, while screen points count
// up from the bottom left. So x is scaled, and y is scaled and then taken from the screen's
// height.
TEST(ScriptParseTest, ReferencePointsAreScaledToTheScreenFromTheTopLeft) {
    struct Case {
        glm::vec2 reference;
        glm::ivec2 screen;
        glm::vec2 expected;
    };
    // Worked through for (960, 270) on 1280 x 720: x = 960 * 1280 / 1920 = 640, and y = 720 - 270
    // * 720 / 1080 = 540. The first two cases are opposite corners. The last has the picture's own
    // size and lies at half height, so it comes out unchanged.
    for (const Case& c :
         {Case{{0, 0}, {1280, 720}, {0, 720}}, Case{{1920, 1080}, {1280, 720}, {1280, 0}},
          Case{{960, 270}, {1280, 720}, {640, 540}}, Case{{480, 540}, {1920, 1080}, {480, 540}}}) {
        glm::vec2 p = ScriptRunner::ReferenceToScreen(c.reference, c.screen);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
}

}  // namespace
}  // namespace lantern::test

namespace lantern::test {
namespace {

// Script files held in memory, read as the program reads files.
struct Files {
    // Keyed by the full path as Load asks for it, so a key that is found also proves how an
    // include's path was put together.
    std::map<std::string, std::string> texts;
    // The returned function refers to this object, so the Files must outlive it. An unknown path
    // gives nullopt, which differs from a file that exists and is empty.
    ScriptRunner::Reader reader() const {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto at = texts.find(path);
            if (at == texts.end()) return std::nullopt;
            return at->second;
        };
    }
};

TEST(ScriptLoadTest, IncludesPlayInPlaceAndEachCommandKnowsItsFile) {
    Files files;
    // Include paths are relative to the file that names them: a.script asks for "b.script" and the
    // reader is asked for "e2e/parts/b.script". Neither the main file's folder nor the working
    // folder would give that key.
    files.texts["e2e/main.script"] = "log start\ninclude parts/a.script\nlog end\n";
    files.texts["e2e/parts/a.script"] = "# a part\nwait 1\ninclude b.script\n";
    files.texts["e2e/parts/b.script"] = "\nassert-map 13\n";
    std::string error;
    auto commands = ScriptRunner::Load("e2e/main.script", files.reader(), error);
    ASSERT_TRUE(commands) << error;
    // An include leaves no command of its own. The main file gives two logs, a.script one wait and
    // b.script one check, which makes four.
    ASSERT_EQ(commands->size(), 4u);
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::Log, "e2e/main.script"},
        {Kind::Wait, "e2e/parts/a.script"},
        {Kind::AssertMap, "e2e/parts/b.script"},
        {Kind::Log, "e2e/main.script"}};
    // Lines are counted within each file. The check in b.script is on 2 because of the empty line
    // before it, and the last log keeps its 3 however many commands the include brought in.
    const std::vector<int> lines = {1, 2, 2, 3};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*commands)[i].kind, expected[i].first) << i;
        EXPECT_EQ((*commands)[i].source, expected[i].second) << i;
        EXPECT_EQ((*commands)[i].line, lines[i]) << i;
    }
}

// Each case starts at m.script, and the message must name the file where the trouble is, which
// need not be the one that was opened first.
TEST(ScriptLoadTest, AMissingOrBrokenIncludeIsReportedWithItsFile) {
    struct Case {
        std::map<std::string, std::string> texts;
        const char* error;
    };
    // In order: the first file cannot be read; an included one cannot; an included one has a bad
    // line, reported under its own name and number; an include has no name; and a file includes
    // itself. The last is stopped by a limit on nesting, so loading ends with an error and does
    // not recurse for ever.
    const Case cases[] = {
        {{}, "cannot read the script m.script"},
        {{{"m.script", "include gone.script\n"}}, "cannot read the script gone.script"},
        {{{"m.script", "include p.script\n"}, {"p.script", "wait\n"}},
         "script p.script: line 1: wait needs a number of seconds"},
        {{{"m.script", "include\n"}}, "script m.script: line 1: include needs a file name"},
        {{{"m.script", "wait 1\ninclude m.script\n"}},
         "script m.script: line 2: includes nested too deep (an include of itself?)"},
    };
    for (const Case& c : cases) {
        // Every case gets its own copy of its files, so nothing carries over from the case before.
        Files files{c.texts};
        std::string error;
        EXPECT_FALSE(ScriptRunner::Load("m.script", files.reader(), error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace lantern::test
