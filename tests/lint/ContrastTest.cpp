// How the checker measures whether an object the story needs stands out from what is drawn behind
// it: its picture against the background (and the far layer where the background is clear), under
// the map's light, the lantern's and the object's own.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

constexpr int kNeededThing = 1900;  // an object on map 1 the story needs: it turns a switch on

std::string SvgPicture(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
}
std::string FilledSvg(int width, int height, const std::string& colour) {
    return SvgPicture(width, height,
                      "<rect width=\"" + std::to_string(width) + "\" height=\"" +
                          std::to_string(height) + "\" fill=\"" + colour + "\"/>");
}

struct ContrastCase {
    const char* name;
    std::function<void(LintFixture&)> write;
    bool flagged;
    friend void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }
};

// The map's background is a grey wall (4500 × 540 at 50 pixels a unit); the object, one unit
// square, stands in front of it at the map's centre.
auto ContrastScene(const std::string& object, std::function<void(LintFixture&)> more = {}) {
    return [=](LintFixture& f) {
        f.File("SpriteAtlas/Map/100.svg", FilledSvg(4500, 540, "#808080"));
        f.File("SpriteAtlas/MapEvent/1900.svg", object);
        auto& thing = f.Record("MapEventData", kNeededThing);
        thing["imageIndex"] = "1900";
        thing["changeSwitch"] = "900,0";
        f.AddToList("MapData", kFirstMap, "normalEvent", kNeededThing);
        if (more) more(f);
    };
}
auto DimmedBy(const char* map, const char* lantern) {
    return [=](LintFixture& f) {
        f.Record("MapData", kFirstMap)["mapLightColor"] = map;
        f.Record("MapData", kFirstMap)["playerLightColor"] = lantern;
    };
}

const ContrastCase kContrastCases[] = {
    {"GreyOnTheGreyWall", ContrastScene(FilledSvg(100, 100, "#808080")), true},
    {"PaleOnTheGreyWall", ContrastScene(FilledSvg(100, 100, "#f0e8d8")), false},
    {"PaleInTheDarkWithoutALantern",
     ContrastScene(FilledSvg(100, 100, "#f0e8d8"), DimmedBy("010101", "000000")), true},
    {"PaleInTheDarkByTheLantern",
     ContrastScene(FilledSvg(100, 100, "#f0e8d8"), DimmedBy("010101", "C8A070")), false},
    {"PaleInTheDarkWithALightOfItsOwn",
     ContrastScene(FilledSvg(100, 100, "#f0e8d8"),
                   [](LintFixture& f) {
                       DimmedBy("010101", "000000")(f);
                       f.Record("MapEventData", kNeededThing)["lightType"] = "3,1,FFFFFF";
                   }),
     false},
    {"ThinBarsHardlyShow",
     ContrastScene(
         SvgPicture(100, 100, "<rect x=\"48\" width=\"3\" height=\"100\" fill=\"#f0e8d8\"/>")),
     true},
    {"ARemarkAloneIsNotChecked",
     ContrastScene(FilledSvg(100, 100, "#808080"),
                   [](LintFixture& f) {
                       f.Record("MapEventData", kNeededThing)["changeSwitch"] = "";
                       f.Record("MapEventData", kNeededThing)["dialogGroup"] = "1";
                   }),
     false},
    {"SceneryIsNotChecked",
     ContrastScene(FilledSvg(100, 100, "#808080"),
                   [](LintFixture& f) { f.Record("MapEventData", kNeededThing)["scenery"] = "1"; }),
     false},
    // Where the background is clear the far layer shows: an object as grey as the far sky is lost
    // against it, and stands out where nothing is drawn behind.
    {"GreyBeforeAGreyFarLayer",
     ContrastScene(FilledSvg(100, 100, "#808080"),
                   [](LintFixture& f) {
                       f.File("SpriteAtlas/Map/100.svg", SvgPicture(4500, 540, ""));
                       f.File("SpriteAtlas/Map/100-far.svg", FilledSvg(2250, 270, "#808080"));
                       f.File("SpriteAtlas/Map/100-far.json", "{\"pixelsPerUnit\": 25}");
                   }),
     true},
    {"GreyBeforeNothing",
     ContrastScene(
         FilledSvg(100, 100, "#808080"),
         [](LintFixture& f) { f.File("SpriteAtlas/Map/100.svg", SvgPicture(4500, 540, "")); }),
     false},
};

class ContrastTest : public LintFixture, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(ContrastTest, FlagsWhatTheDarkHides) {
    CompleteStory();
    GetParam().write(*this);
    Report report = Lint();
    // In the dark the story's own objects may be lost too; only the object of the case counts.
    std::vector<Brief> contrast;
    for (const Brief& b : Briefs(report))
        if (std::get<Kind>(b) == Kind::Contrast && std::get<3>(b) == kNeededThing)
            contrast.push_back(b);
    if (GetParam().flagged)
        EXPECT_EQ(contrast, (std::vector<Brief>{Err(Kind::Contrast, "MapEventData", kNeededThing)}))
            << Text(report);
    else
        EXPECT_TRUE(contrast.empty()) << Text(report);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContrastTest, ::testing::ValuesIn(kContrastCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ContrastMessageTest : public LintFixture {};

TEST_F(ContrastMessageTest, NamesThePictureTheMapAndTheMeasure) {
    CompleteStory();
    ContrastScene(FilledSvg(100, 100, "#808080"))(*this);
    const std::string text = Text(Lint());
    EXPECT_NE(text.find("error: MapEventData 1900: picture MapEvent/1900 stands out from the "
                        "background behind it on map 1 by 0 of lightness under the map's light "
                        "and the lantern's; it needs at least 3.5 to be found in the dark"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace lantern::lint::test
