// The build settings: the shipped file, a missing or damaged file, and values of the wrong shape,
// none of which may leave an identifier with a value that did not come from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/ContentFixture.h"
#include "services/BuildSettings.h"

namespace lantern::test {
namespace {

using Mode = RewardedVideoService::Mode;

// Reads build settings from the shipped assets, from temporary folders and from JSON text built in
// memory, then checks both the resulting values and the log. Load replaces the shared settings
// that Current returns, while the FromJson tests look only at the returned object. ValidWith
// supplies a complete file with one patch merged in, and the two Expect helpers describe the
// fallback: identifiers become empty and numbers take their defaults. The shared settings outlive
// a test, so TearDown puts an empty set back.
class BuildSettingsTest : public ContentFixture {
protected:
    void TearDown() override {
        BuildSettings::SetCurrent(BuildSettings());
        ContentFixture::TearDown();
    }
    // An assets folder whose build settings are `text`.
    std::string AssetsWith(const std::string& text) {
        std::string dir = NewTemporaryDir("lantern-build-");
        std::filesystem::create_directories(dir + "/config");
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before the path is returned. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir + "/config/build.json", std::ios::binary) << text;
        return dir;
    }
};

// Identifiers have no fallback value, so empty is the only acceptable result. A new identifier
// needs a line here and an entry in the member list of EachBadValueIsLoggedAndLostAlone.
void ExpectNoIdentifiers(const BuildSettings& s) {
    EXPECT_EQ(s.adAppID, "");
    EXPECT_EQ(s.adAppKey, "");
    EXPECT_EQ(s.adRewardID, "");
    EXPECT_EQ(s.analyticsAppKey, "");
    EXPECT_EQ(s.ageCheckGameId, "");
    EXPECT_EQ(s.storePageUrl, "");
}

// These defaults equal the numbers written out in ValidWith, so the same check holds for a file
// that was never read, for a valid file and for one whose bad number was replaced.
void ExpectDefaultNumbers(const BuildSettings& s) {
    EXPECT_FLOAT_EQ(s.videoSeconds, 5.0f);
    EXPECT_EQ(s.videoMode, Mode::Normal);
    EXPECT_EQ(s.channel, Channel::Emberstore);
    EXPECT_EQ(s.window.width, 1280);
    EXPECT_EQ(s.window.height, 720);
    EXPECT_FALSE(s.window.fullscreen);
}

// A complete, valid file with one member changed by `patch` (merged on top).
std::string ValidWith(const std::string& patch) {
    nlohmann::json base = nlohmann::json::parse(R"({
        "ad": {"appID": "0123456789abcd", "appKey": "0123456789abcdef0123456789abcdef",
               "rewardID": "fedcba98765432", "videoSeconds": 5, "mode": "Normal"},
        "analytics": {"appKey": "00112233445566778899aabb", "channel": "Emberstore"},
        "ageCheck": {"gameId": "ABCDEFGHIJ01234567"},
        "storePage": "https://store.example/yin-deng",
        "window": {"width": 1280, "height": 720, "fullscreen": false}})");
    // A merge patch combines objects member by member, so {"ad": {"mode": "Sometimes"}} leaves the
    // other ad values alone. A null in the patch removes the member, which turns {"ad": {"appID":
    // null}} into a file with no appID.
    base.merge_patch(nlohmann::json::parse(patch));
    return base.dump();
}

TEST_F(BuildSettingsTest, ShippedFileReadsCleanlyWithEveryValueInItsShape) {
    const BuildSettings& s = BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_TRUE(BuildSettings::IsLowerHex(s.adAppID, 14));
    EXPECT_TRUE(BuildSettings::IsLowerHex(s.adAppKey, 32));
    EXPECT_TRUE(BuildSettings::IsLowerHex(s.adRewardID, 14));
    EXPECT_TRUE(BuildSettings::IsLowerHex(s.analyticsAppKey, 24));
    EXPECT_TRUE(BuildSettings::IsAlphanumeric(s.ageCheckGameId, 18));
    EXPECT_TRUE(BuildSettings::IsHttpsAddress(s.storePageUrl)) << s.storePageUrl;
    ExpectDefaultNumbers(s);
    // Compares addresses, not values: Load must return the shared object itself, not a copy of it.
    EXPECT_EQ(&s, &BuildSettings::Current());
}

// Holds in any test order within one process only because TearDown resets the shared settings
// after each test.
TEST_F(BuildSettingsTest, NothingConfiguredBeforeLoading) {
    ExpectNoIdentifiers(BuildSettings::Current());
    ExpectDefaultNumbers(BuildSettings::Current());
}

TEST_F(BuildSettingsTest, AMissingFileIsLoggedAndLeavesEveryIdentifierEmpty) {
    // Fills the shared settings with real identifiers first. Without this, the checks below would
    // pass even if a failed load left the old values in place.
    BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
    const std::string dir = NewTemporaryDir("lantern-no-build-");
    BuildSettings::Load(dir);
    // An assertion rather than an expectation, since the next line takes the last log entry and
    // needs one to exist.
    ASSERT_EQ(log.Count("config/build.json"), 1);
    EXPECT_NE(log.Lines().back().find(dir), std::string::npos) << "names the path looked at";
    ExpectNoIdentifiers(BuildSettings::Current());
    ExpectDefaultNumbers(BuildSettings::Current());
}

TEST_F(BuildSettingsTest, DamagedTextIsLoggedAndLeavesEveryIdentifierEmpty) {
    // The first two texts do not parse. The last two are valid JSON whose top level is an array or
    // a string instead of an object, and they must be treated the same way.
    for (const char* text : {"", "{\"ad\": ", "[1, 2]", "\"ad\""}) {
        SCOPED_TRACE(text);
        log.Clear();
        BuildSettings::Load(AssetsWith(text));
        EXPECT_EQ(log.Count("config/build.json"), 1);
        ExpectNoIdentifiers(BuildSettings::Current());
        ExpectDefaultNumbers(BuildSettings::Current());
    }
}

TEST_F(BuildSettingsTest, AValidFileIsTakenWhole) {
    // Each patched value differs from its default, for example 2.5 seconds against 5 and Tidemart
    // against Emberstore, so a value that was ignored would show up.
    BuildSettings s =
        BuildSettings::FromJson(ValidWith(R"({"ad": {"videoSeconds": 2.5, "mode": "PlaybackFails"},
                      "analytics": {"channel": "Tidemart"},
                      "window": {"width": 1920, "height": 1080, "fullscreen": true}})"),
                                "build.json");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(s.adAppID, "0123456789abcd");
    EXPECT_EQ(s.adAppKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.adRewardID, "fedcba98765432");
    EXPECT_EQ(s.analyticsAppKey, "00112233445566778899aabb");
    EXPECT_EQ(s.ageCheckGameId, "ABCDEFGHIJ01234567");
    EXPECT_EQ(s.storePageUrl, "https://store.example/yin-deng");
    EXPECT_FLOAT_EQ(s.videoSeconds, 2.5f);
    EXPECT_EQ(s.videoMode, Mode::PlaybackFails);
    EXPECT_EQ(s.channel, Channel::Tidemart);
    EXPECT_EQ(s.window.width, 1920);
    EXPECT_EQ(s.window.height, 1080);
    EXPECT_TRUE(s.window.fullscreen);
}

// Each case spoils one value of a valid file: that value alone is lost (identifiers empty,
// numbers at their defaults), with one log line naming it.
TEST_F(BuildSettingsTest, EachBadValueIsLoggedAndLostAlone) {
    struct Case {
        const char* patch;
        const char* logged;
        // A pointer to member lets the loop below name the one field that must come back empty,
        // whichever case is running.
        std::string BuildSettings::*identifier;  // null: a number or switch
    };
    // Most cases miss by one property: "0123456789abc" has 13 characters where 14 are needed, the
    // analytics key has the right length but ends in g, and the game identifiers have a hyphen or
    // a 19th character. The reward number has 14 digits but is not a string. The javascript case
    // uses the js delimiter because its text contains a parenthesis followed by a quote, which
    // would end a plain raw string.
    const Case cases[] = {
        {R"({"ad": {"appID": "0123456789ABCD"}})", "ad.appID", &BuildSettings::adAppID},
        {R"({"ad": {"appID": "0123456789abc"}})", "ad.appID", &BuildSettings::adAppID},
        {R"({"ad": {"appID": null}})", "ad.appID", &BuildSettings::adAppID},
        {R"({"ad": {"appKey": "0123456789abcdef"}})", "ad.appKey", &BuildSettings::adAppKey},
        {R"({"ad": {"rewardID": 12345678901234}})", "ad.rewardID", &BuildSettings::adRewardID},
        {R"({"analytics": {"appKey": "00112233445566778899aabg"}})", "analytics.appKey",
         &BuildSettings::analyticsAppKey},
        {R"({"ageCheck": {"gameId": "ABCDEFGHIJ0123456-"}})", "ageCheck.gameId",
         &BuildSettings::ageCheckGameId},
        {R"({"ageCheck": {"gameId": "ABCDEFGHIJ012345678"}})", "ageCheck.gameId",
         &BuildSettings::ageCheckGameId},
        {R"({"storePage": "http://store.example/yin-deng"})", "storePage",
         &BuildSettings::storePageUrl},
        {R"js({"storePage": "javascript:alert(1)"})js", "storePage", &BuildSettings::storePageUrl},
        {R"({"storePage": "https://"})", "storePage", &BuildSettings::storePageUrl},
        {R"({"storePage": "https://store.example/a b"})", "storePage",
         &BuildSettings::storePageUrl},
        {R"({"storePage": "https://user@evil.example/"})", "storePage",
         &BuildSettings::storePageUrl},
        {R"({"analytics": {"channel": "Elsewhere"}})", "analytics.channel", nullptr},
        {R"({"ad": {"videoSeconds": -1}})", "ad.videoSeconds", nullptr},
        {R"({"ad": {"videoSeconds": "5"}})", "ad.videoSeconds", nullptr},
        {R"({"ad": {"mode": "Sometimes"}})", "ad.mode", nullptr},
        {R"({"window": {"width": 0}})", "window.width", nullptr},
        {R"({"window": {"height": 720.5}})", "window.height", nullptr},
        {R"({"window": {"fullscreen": "yes"}})", "window.fullscreen", nullptr},
    };
    // Unpatched settings serve as the reference for the identifiers that must survive each case.
    const BuildSettings valid = BuildSettings::FromJson(ValidWith("{}"), "build.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        log.Clear();
        BuildSettings s = BuildSettings::FromJson(ValidWith(c.patch), "build.json");
        // Exactly one line shows that the untouched values were accepted without complaint. The
        // assertion also guards the index into the log below.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        // Checks all six identifiers in every case: the one the case names must be empty and the
        // others must equal the reference. For the number and switch cases the pointer is null and
        // matches none, so all six must survive.
        for (auto id : {&BuildSettings::adAppID, &BuildSettings::adAppKey,
                        &BuildSettings::adRewardID, &BuildSettings::analyticsAppKey,
                        &BuildSettings::ageCheckGameId, &BuildSettings::storePageUrl})
            EXPECT_EQ(s.*id, id == c.identifier ? "" : valid.*id);
        ExpectDefaultNumbers(s);
    }
}

TEST_F(BuildSettingsTest, AMissingIdentifierIsLoggedAsNotConfigured) {
    nlohmann::json text = nlohmann::json::parse(ValidWith("{}"));
    text["ad"].erase("rewardID");
    // Removes the whole section, not just its member. The log must still name the full path
    // ageCheck.gameId, as it does for the single missing member above.
    text.erase("ageCheck");
    BuildSettings s = BuildSettings::FromJson(text.dump(), "build.json");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Count("ad.rewardID"), 1);
    EXPECT_EQ(log.Count("ageCheck.gameId"), 1);
    EXPECT_EQ(s.adRewardID, "");
    EXPECT_EQ(s.ageCheckGameId, "");
    EXPECT_EQ(s.adAppID, "0123456789abcd");
}

}  // namespace
}  // namespace lantern::test
