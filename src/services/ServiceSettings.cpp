// Reading the service settings, value by value, each falling back to its built-in value.
#include "services/ServiceSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace lantern {

namespace {

using nlohmann::json;

// Turns JSON text into the settings the services run with, and holds the one set in use. FromJson
// starts from the built-in values and overwrites a field only after its value passes a check, so
// one bad entry never costs the others. The identifiers go through ReadId, while the channel,
// video length and mode use Find and checks of their own. LoadFromAssets feeds it the asset file
// and stores the result through SetCurrent, and callers read it back through Current.
constexpr const char* kFile = "config/services.json";

// Built on the first call, so it holds the built-in values even when Current is asked before
// anything was loaded, and does not depend on the order in which globals are initialised.
ServiceSettings& CurrentSettings() {
    static ServiceSettings settings;
    return settings;
}

// The text at `section`.`key` when it is a string for which `valid` holds; otherwise `field` is
// kept and the fault logged (a missing key quietly).
template <class Valid>
void ReadId(const json& root, const char* section, const char* key, Valid valid, const char* shape,
            std::string& field, const std::string& source) {
    // An absent section, or one that is not an object, is passed over without a log line; only a
    // key that is present with a bad value is reported.
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) return;
    auto v = s->find(key);
    if (v == s->end()) return;
    // The type test has to come first: get<std::string>() throws on a JSON value that is not a
    // string, and the short circuit keeps it from being reached.
    if (!v->is_string() || !valid(v->get<std::string>())) {
        Log::Line(source, "：", section, ".", key, " 应为", shape, "，使用内置值");
        return;
    }
    field = v->get<std::string>();
}

// The pointer leads into `root`, so it is usable only while `root` lives unchanged. A key holding
// JSON null still gives a non-null pointer, and the caller then logs it as a bad value.
const json* Find(const json& root, const char* section, const char* key) {
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) return nullptr;
    auto v = s->find(key);
    return v == s->end() ? nullptr : &*v;
}

}  // namespace

// Sets the identifiers only; the video length, mode and channel take the defaults in the class
// declaration.
ServiceSettings::ServiceSettings()
    : adAppID("a3f09c1e7b2d45"),
      adAppKey("5c7bd4bbaa15897d6c60cda82a69709c"),
      adRewardID("b71e04d9c3a826"),
      analyticsAppKey("6eb7bd940c174a5dbc50d11f"),
      ageCheckGameId("LnT7q2Rk9wXc4mZp8s") {}

// The length must match exactly and capitals are refused: "0aF" with length 3 fails at 'F'.
bool ServiceSettings::IsLowerHex(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool ServiceSettings::IsAlphanumeric(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

ServiceSettings ServiceSettings::FromJson(const std::string& text, const std::string& source) {
    ServiceSettings settings;
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    // Valid JSON whose top level is an array or a number is turned away by the same test below.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Line(source, " 不是有效的设置文件，使用内置的服务设置");
        return settings;
    }
    // hex(14) makes a checker that holds its own copy of 14, so it stays valid after this call
    // returns.
    auto hex = [](std::size_t n) { return [n](const std::string& t) { return IsLowerHex(t, n); }; };
    ReadId(root, "ad", "appID", hex(14), "14 位小写十六进制", settings.adAppID, source);
    ReadId(root, "ad", "appKey", hex(32), "32 位小写十六进制", settings.adAppKey, source);
    ReadId(root, "ad", "rewardID", hex(14), "14 位小写十六进制", settings.adRewardID, source);
    ReadId(root, "analytics", "appKey", hex(24), "24 位小写十六进制", settings.analyticsAppKey,
           source);
    ReadId(
        root, "ageCheck", "gameId", [](const std::string& t) { return IsAlphanumeric(t, 18); },
        "18 位字母或数字", settings.ageCheckGameId, source);

    if (const json* v = Find(root, "analytics", "channel")) {
        // A value that is not a string and a name that is not known both become nullopt, so one
        // log line covers the two.
        auto channel = v->is_string() ? ChannelFromName(v->get<std::string>()) : std::nullopt;
        if (channel)
            settings.channel = *channel;
        else
            Log::Line(source, "：analytics.channel 不是已知的渠道，使用内置值");
    }
    if (const json* v = Find(root, "ad", "videoSeconds")) {
        // is_number guards the get calls, which throw on other types. 7.5 is taken; 0, -1 and the
        // string "7.5" keep the built-in length.
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() > 0.0)
            settings.videoSeconds = v->get<float>();
        else
            Log::Line(source, "：ad.videoSeconds 应为正数，使用内置值");
    }
    if (const json* v = Find(root, "ad", "mode")) {
        using Mode = RewardedVideoService::Mode;
        // A value that is not a string matches none of the three names and ends in the logging
        // branch.
        std::string mode = v->is_string() ? v->get<std::string>() : "";
        if (mode == "Normal")
            settings.videoMode = Mode::Normal;
        else if (mode == "NoVideoReady")
            settings.videoMode = Mode::NoVideoReady;
        else if (mode == "PlaybackFails")
            settings.videoMode = Mode::PlaybackFails;
        else
            Log::Line(source, "：ad.mode 不是已知的模式，使用内置值");
    }
    return settings;
}

void ServiceSettings::LoadFromAssets() {
    Engine* engine = Engine::Current();
    // Without an engine there are no assets to read, which is treated like a missing file.
    auto text = engine ? engine->resources().ReadText(kFile) : std::nullopt;
    if (!text) {
        Log::Line("缺少服务设置文件 ", kFile, "，使用内置的服务设置");
        // Puts the built-in values back, so settings from an earlier load or SetCurrent do not
        // linger.
        SetCurrent(ServiceSettings());
        return;
    }
    SetCurrent(FromJson(*text, kFile));
}

// The reference is to the shared object, so a later SetCurrent shows through it; copy the settings
// to keep a snapshot.
const ServiceSettings& ServiceSettings::Current() {
    return CurrentSettings();
}

void ServiceSettings::SetCurrent(const ServiceSettings& settings) {
    CurrentSettings() = settings;
}

}  // namespace lantern
