// The settings supplied with the build, read from one file, assets/config/build.json: the
// identifiers at the ad, analytics and age-check services, how the local rewarded-video stand-in
// behaves, the store page address and the window defaults.
//
//     {"ad": {"appID": "<14 hex>", "appKey": "<32 hex>", "rewardID": "<14 hex>",
//             "videoSeconds": 5, "mode": "Normal"},
//      "analytics": {"appKey": "<24 hex>", "channel": "Emberstore"},
//      "ageCheck": {"gameId": "<18 letters and digits>"},
//      "storePage": "https://...",
//      "window": {"width": 1280, "height": 720, "fullscreen": false}}
//
// Hex digits are lowercase; "mode" is "Normal", "NoVideoReady" or "PlaybackFails". No identifier
// has a value in code: a missing file, a missing identifier or one of the wrong shape is logged and
// left empty, and the service that needs it then runs unconfigured. Numbers and switches that are
// missing or wrong fall back to the defaults below (also logged when wrong).
#pragma once

#include <string>

#include "platform/services/RewardedVideoService.h"
#include "services/Channel.h"

namespace lantern {

class BuildSettings {
public:
    struct Window {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    std::string adAppID;
    std::string adAppKey;
    std::string adRewardID;
    float videoSeconds = 5.0f;
    RewardedVideoService::Mode videoMode = RewardedVideoService::Mode::Normal;
    std::string analyticsAppKey;
    Channel channel = Channel::Emberstore;
    std::string ageCheckGameId;
    std::string storePageUrl;  // https only
    Window window;

    // Settings read from JSON text; `source` names it in log lines.
    static BuildSettings FromJson(const std::string& text, const std::string& source);
    // Reads config/build.json of the assets folder `assetsDir` and makes it current. Needs no
    // engine, so the program can size its window from it before the engine exists.
    static const BuildSettings& Load(const std::string& assetsDir);

    // The settings in use: empty identifiers and default numbers until Load or SetCurrent.
    static const BuildSettings& Current();
    static void SetCurrent(const BuildSettings& settings);

    // Shapes of the values.
    static bool IsLowerHex(const std::string& text, std::size_t length);
    static bool IsAlphanumeric(const std::string& text, std::size_t length);
    static bool IsHttpsAddress(const std::string& url);
};

}  // namespace lantern
