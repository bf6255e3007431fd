// The limits on what content may ask, reported by the checker through the game's own readers:
// pictures the game will not draw, templates nested too deep or holding numbers out of range, and
// table numbers out of range; each fault is its own finding, whatever else is wrong.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

constexpr const char* kSvgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";

auto WriteFile(std::string relative, std::string text) {
    return [=](LintFixture& f) { f.File(relative, text); };
}

std::string Nested(int depth) {
    return "{\"name\": \"T\", \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

class LimitTest : public LintCaseTest {};
TEST_P(LimitTest, ReportsEachFaultWithItsFileAndField) {
    RunCase();
}

const Case kLimits[] = {
    {"SvgNotWellFormed",
     WriteFile("SpriteAtlas/MapEvent/1.svg",
               std::string(kSvgHead) + "width=\"100\" height=\"100\"><g><rect/></svg>"),
     {Err(Kind::Picture, "picture")},
     "SVG not well-formed: SpriteAtlas/MapEvent/1.svg: </svg> closes nothing open"},
    {"SvgCutShort",
     WriteFile("SpriteAtlas/Page/1.svg", std::string(kSvgHead) + "width=\"1"),
     {Err(Kind::Picture, "picture")},
     "SpriteAtlas/Page/1.svg: a tag that never ends"},
    {"SvgTooLargeASide",
     WriteFile("SpriteAtlas/Page/1.svg",
               std::string(kSvgHead) + "width=\"11700\" height=\"11700\"></svg>"),
     {Err(Kind::Picture, "picture")},
     "SVG too large: SpriteAtlas/Page/1.svg declares 11700 x 11700 px"},
    {"SvgTooManyPixels",
     WriteFile("SpriteAtlas/Page/1.svg",
               std::string(kSvgHead) + "viewBox=\"0 0 8000 8000\"></svg>"),
     {Err(Kind::Picture, "picture")},
     "declares 8000 x 8000 px"},
    // Pictures nothing names are checked too: the game may still be asked for them.
    {"EveryFaultyPictureIsReported",
     Then(WriteFile("SpriteAtlas/Spare/a.svg",
                    std::string(kSvgHead) + "width=\"9000\" height=\"10\"></svg>"),
          Then(WriteFile("SpriteAtlas/Spare/b.svg",
                         std::string(kSvgHead) + "width=\"9000\" height=\"9000\"></svg>"),
               WriteFile("SpriteAtlas/Spare/c.svg", std::string(kSvgHead) + "><g></svg>"))),
     {Err(Kind::Picture, "picture"), Err(Kind::Picture, "picture"), Err(Kind::Picture, "picture")},
     "SpriteAtlas/Spare/c.svg"},
    {"SvgAtTheLimitsIsDrawn",
     WriteFile("SpriteAtlas/Page/1.svg",
               std::string(kSvgHead) + "width=\"8192\" height=\"2048\"><!-- <g> --></svg>"),
     {}},
    {"TemplateNestedTooDeep",
     WriteFile("Prefabs/Spare.json", Nested(300)),
     {Err(Kind::Limit, "template")},
     "Prefabs/Spare.json: a value is nested deeper than 256 levels"},
    {"SceneNestedTooDeep",
     WriteFile("Scenes/Spare.json", Nested(300)),
     {Err(Kind::Limit, "template")},
     "Scenes/Spare.json"},
    // A template the game refuses is one the puzzle cannot open: both are told.
    {"EveryNumberOutOfRangeInATemplate",
     WriteFile("Prefabs/MiniGame/MiniGame1.json",
               R"({"name": "T", "children": [{"name": "A", "components": [)"
               R"({"type": "RectTransform", "sizeDelta": [1e39, 2.5e6]}]}],)"
               R"( "position": [1.5, -3e6]})"),
     {Err(Kind::Limit, "template"), Err(Kind::Limit, "template"), Err(Kind::Limit, "template"),
      Err(Kind::Template, "puzzle", 1)},
     "Prefabs/MiniGame/MiniGame1.json: children/0/components/0/sizeDelta/0: 1e+39 is not a "
     "finite number of at most 1000000"},
    {"WholeNumbersAndNumbersInRangeAreFine",
     WriteFile("Prefabs/Spare.json", R"({"name": "T", "index": 300102, "x": -999999.5})"),
     {}},
    {"TableNumberOutOfRange",
     Set("MapEventData", LintFixture::PuzzleObject(1), "pos", "1e7,0"),
     {Err(Kind::RecordFault, "MapEventData", LintFixture::PuzzleObject(1)),
      Err(Kind::PuzzleUnopened, "puzzle", 1)},
     "\"pos\" number out of range"},
    {"TableNumberPastAFloat",
     Set("DialogGroupData", 111, "pos", "1e39,1"),
     {Err(Kind::RecordFault, "DialogGroupData", 111)},
     "\"pos\" number out of range"},
};
INSTANTIATE_TEST_SUITE_P(Lint, LimitTest, ::testing::ValuesIn(kLimits), CaseName);

// A table the game cannot read stops the story's checks, but not those of the files beside it.
TEST_F(LintFixture, LimitsOfPicturesAndTemplatesAreReportedBesideATableNestedTooDeep) {
    CompleteStory();
    WriteTables();
    File("Json/PageData.json",
         "{\"1\": {\"imageIndex\": " + std::string(70, '[') + std::string(70, ']') + "}}");
    File("SpriteAtlas/Spare/a.svg", std::string(kSvgHead) + "width=\"9000\" height=\"10\"></svg>");
    File("Prefabs/Spare.json", R"({"name": "T", "x": 1e39})");
    Report report = RunLint(dir);
    EXPECT_EQ(Briefs(report),
              (std::vector<Brief>{Err(Kind::Table, "PageData"), Err(Kind::Picture, "picture"),
                                  Err(Kind::Limit, "template")}))
        << Text(report);
    EXPECT_NE(Text(report).find("record \"1\" field \"imageIndex\""), std::string::npos)
        << Text(report);
}

}  // namespace
}  // namespace lantern::lint::test
