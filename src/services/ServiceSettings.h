// The service identifiers and stand-in settings supplied with the build (assets/config/
// services.json). A missing or damaged file, or a value of the wrong shape, is logged and the
// built-in value of that setting is used; the built-in values are those the file ships with.
//
//     {"ad": {"appID": "<14 hex>", "appKey": "<32 hex>", "rewardID": "<14 hex>",
//             "videoSeconds": 5, "mode": "Normal"},
//      "analytics": {"appKey": "<24 hex>", "channel": "Emberstore"},
//      "ageCheck": {"gameId": "<18 letters and digits>"}}
//
// Hex digits are lowercase; "mode" is "Normal", "NoVideoReady" or "PlaybackFails".
#pragma once

#include <string>

#include "platform/services/RewardedVideoService.h"
#include "services/Channel.h"

namespace lantern {

class ServiceSettings {
public:
    std::string adAppID;
    std::string adAppKey;
    std::string adRewardID;
    float videoSeconds = 5.0f;
    RewardedVideoService::Mode videoMode = RewardedVideoService::Mode::Normal;
    std::string analyticsAppKey;
    Channel channel = Channel::Emberstore;
    std::string ageCheckGameId;

    // The built-in settings.
    ServiceSettings();

    // Settings read from JSON text; `source` names it in log lines.
    static ServiceSettings FromJson(const std::string& text, const std::string& source);
    // Reads "config/services.json" from the current engine's assets and makes it current.
    static void LoadFromAssets();

    // The settings in use: the built-in ones until LoadFromAssets or SetCurrent.
    static const ServiceSettings& Current();
    static void SetCurrent(const ServiceSettings& settings);

    // Shapes of the identifiers.
    static bool IsLowerHex(const std::string& text, std::size_t length);
    static bool IsAlphanumeric(const std::string& text, std::size_t length);
};

}  // namespace lantern
