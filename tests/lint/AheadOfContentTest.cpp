// A puzzle written before the maps that open it: its facts say what it waits for, and the checker
// lets it stand unopened (and its read switches unset) as warnings, until content opens it, when
// the mark must go.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

constexpr int kAhead = 19;
constexpr int kUnsetSwitch = 9990;

class AheadOfContentTest : public LintFixture {
protected:
    PuzzleFacts Marked() const {
        PuzzleFacts p = Puzzle(kAhead);
        p.awaitsContent = "chapter 3's mill";
        p.readsSwitches.push_back(kUnsetSwitch);
        return p;
    }
};

TEST_F(AheadOfContentTest, UnopenedItWarnsAndSoDoesTheSwitchOnlyItReads) {
    PuzzleFactsOverride ahead(Marked());
    CompleteStory();
    Report report = Lint();
    std::vector<Brief> expected = {Warn(Kind::PuzzleUnopened, "puzzle", kAhead),
                                   Warn(Kind::SwitchFlow, "switch", kUnsetSwitch)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Briefs(report), expected) << Text(report);
    EXPECT_NE(Text(report).find("written ahead of its content (\"awaitsContent\": \"chapter 3's "
                                "mill\")"),
              std::string::npos)
        << Text(report);
}

TEST_F(AheadOfContentTest, OnceContentOpensItTheMarkMustGo) {
    PuzzleFactsOverride ahead(Marked());
    CompleteStory();
    Record("MapEventData", PuzzleObject(kAhead))["miniGame"] = std::to_string(kAhead);
    AddToList("MapData", kFirstMap, "normalEvent", PuzzleObject(kAhead));
    Report report = Lint();
    const std::vector<Brief> briefs = Briefs(report);
    EXPECT_NE(std::find(briefs.begin(), briefs.end(), Err(Kind::PuzzleUnopened, "puzzle", kAhead)),
              briefs.end())
        << Text(report);
    EXPECT_NE(Text(report).find("content opens it now: take \"awaitsContent\""), std::string::npos)
        << Text(report);
}

TEST_F(AheadOfContentTest, AnUnmarkedPuzzleNothingOpensIsAnError) {
    CompleteStory();
    Record("MapEventData", PuzzleObject(kAhead))["miniGame"] = "";
    Report report = Lint();
    EXPECT_EQ(Briefs(report), std::vector<Brief>({Err(Kind::PuzzleUnopened, "puzzle", kAhead)}))
        << Text(report);
}

}  // namespace
}  // namespace lantern::lint::test
