// The build's service settings: the shipped file, damaged files and values of the wrong shape.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "services/ServiceSettings.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

using Mode = RewardedVideoService::Mode;

// Reads service settings from JSON text or the assets folder and compares the result with a
// default-constructed ServiceSettings, which holds the built-in values. Text that cannot be used
// gives all of those values, and a single bad value gives just its own built-in one.
// LoadFromAssets replaces the shared object behind Current, while the FromJson tests use only the
// object returned. TearDown restores the built-in values so that no test inherits another's
// settings.
class ServiceSettingsTest : public EngineFixture {
protected:
    void TearDown() override {
        ServiceSettings::SetCurrent(ServiceSettings());
        EngineFixture::TearDown();
    }
};

// Compares member by member, with the seconds compared exactly, so a new setting has to be added
// here or the fallback tests will not notice it.
bool SameSettings(const ServiceSettings& a, const ServiceSettings& b) {
    return a.adAppID == b.adAppID && a.adAppKey == b.adAppKey && a.adRewardID == b.adRewardID &&
           a.videoSeconds == b.videoSeconds && a.videoMode == b.videoMode &&
           a.analyticsAppKey == b.analyticsAppKey && a.channel == b.channel &&
           a.ageCheckGameId == b.ageCheckGameId;
}

TEST_F(ServiceSettingsTest, ShippedFileReadsCleanlyAndMatchesTheBuiltInValues) {
    ServiceSettings::LoadFromAssets();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const ServiceSettings& s = ServiceSettings::Current();
    // Ties the shipped file to the values compiled into the type: changing either one without the
    // other fails here.
    EXPECT_TRUE(SameSettings(s, ServiceSettings()));
    EXPECT_TRUE(ServiceSettings::IsLowerHex(s.adAppID, 14));
    EXPECT_TRUE(ServiceSettings::IsLowerHex(s.adAppKey, 32));
    EXPECT_TRUE(ServiceSettings::IsLowerHex(s.adRewardID, 14));
    EXPECT_TRUE(ServiceSettings::IsLowerHex(s.analyticsAppKey, 24));
    EXPECT_TRUE(ServiceSettings::IsAlphanumeric(s.ageCheckGameId, 18));
    EXPECT_STREQ(ChannelName(s.channel), "Emberstore");
    EXPECT_FLOAT_EQ(s.videoSeconds, 5.0f);
    EXPECT_EQ(s.videoMode, Mode::Normal);
}

TEST_F(ServiceSettingsTest, DamagedTextGivesTheBuiltInValues) {
    // Covers text that is empty or cut short, and valid JSON whose top level is an array or a
    // string. None of it provides an object to read from.
    for (const char* text : {"", "{\"ad\": ", "[1, 2]", "\"ad\""}) {
        SCOPED_TRACE(text);
        log.Clear();
        EXPECT_TRUE(
            SameSettings(ServiceSettings::FromJson(text, "services.json"), ServiceSettings()));
        // The name passed as second argument is what identifies the source in the log, and one
        // damaged file must give one line.
        EXPECT_EQ(log.Count("services.json"), 1);
    }
}

TEST_F(ServiceSettingsTest, EachValueOfTheWrongShapeFallsBackAlone) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // Each text holds a single member, so everything else is absent. Absent values take the
    // built-in ones silently, which is why just one log line is expected per case. The app
    // identifier has the right length but capital letters, and the analytics key fails only
    // through its final g.
    const Case cases[] = {
        {R"({"ad": {"appID": "A3F09C1E7B2D45"}})", "ad.appID"},
        {R"({"ad": {"appKey": "5c8e2f71d40b9a36"}})", "ad.appKey"},
        {R"({"ad": {"rewardID": 12345678901234}})", "ad.rewardID"},
        {R"({"analytics": {"appKey": "6e2a9f04c7d13b58e0a4f1cg"}})", "analytics.appKey"},
        {R"({"analytics": {"channel": "Elsewhere"}})", "analytics.channel"},
        {R"({"ageCheck": {"gameId": "LnT7q2Rk9wXc4mZp8-"}})", "ageCheck.gameId"},
        {R"({"ad": {"videoSeconds": -1}})", "ad.videoSeconds"},
        {R"({"ad": {"mode": "Sometimes"}})", "ad.mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        log.Clear();
        EXPECT_TRUE(
            SameSettings(ServiceSettings::FromJson(c.json, "services.json"), ServiceSettings()));
        // Must stop on failure, because the next line indexes the first log entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(ServiceSettingsTest, GoodValuesAreTaken) {
    ServiceSettings s = ServiceSettings::FromJson(
        R"({"ad": {"appID": "0123456789abcd", "videoSeconds": 2.5, "mode": "PlaybackFails"},
            "analytics": {"channel": "Tidemart"}, "ageCheck": {"gameId": "ABCDEFGHIJ01234567"}})",
        "services.json");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(s.adAppID, "0123456789abcd");
    EXPECT_FLOAT_EQ(s.videoSeconds, 2.5f);
    EXPECT_EQ(s.videoMode, Mode::PlaybackFails);
    EXPECT_EQ(s.channel, Channel::Tidemart);
    EXPECT_EQ(s.ageCheckGameId, "ABCDEFGHIJ01234567");
    EXPECT_EQ(s.adAppKey, ServiceSettings().adAppKey) << "absent values keep the built-in ones";
}

TEST_F(ServiceSettingsTest, AMissingFileIsLoggedAndTheBuiltInValuesUsed) {
    // LoadFromAssets takes no path and uses the engine's assets folder, so the fixture's engine is
    // released and replaced by one that points at a folder that does not exist.
    engine.reset();
    Engine::Options options;
    options.headless = true;
    options.assetsDir = "/nonexistent-lantern-assets";
    engine = std::make_unique<Engine>(options);
    // Installs a mode that differs from the built-in one, so a failed load that merely kept the
    // previous settings would not compare equal at the end.
    ServiceSettings::SetCurrent(
        ServiceSettings::FromJson(R"({"ad": {"mode": "NoVideoReady"}})", "x"));
    ServiceSettings::LoadFromAssets();
    EXPECT_EQ(log.Count("config/services.json"), 1);
    EXPECT_TRUE(SameSettings(ServiceSettings::Current(), ServiceSettings()));
}

}  // namespace
}  // namespace lantern::test
