// Reading the build settings value by value: a fault in one value costs only that value.
#include "services/BuildSettings.h"

#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/app/Device.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace lantern {

namespace {

using nlohmann::json;

constexpr const char* kFile = "config/build.json";
// Window sizes outside this range are typing mistakes, not screens.
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

BuildSettings& CurrentSettings() {
    // Built on the first call, so the settings can be asked for during static initialisation,
    // whatever the order of the source files.
    static BuildSettings settings;
    return settings;
}

// A null section means the top level. A missing section, a section that is no object and a missing
// key all give null; the type of a found value is left to the caller. The pointer leads into
// `root` and is valid only as long as `root` lives.
const json* Find(const json& root, const char* section, const char* key) {
    const json* s = &root;
    if (section != nullptr) {
        auto it = root.find(section);
        if (it == root.end() || !it->is_object()) return nullptr;
        s = &*it;
    }
    auto v = s->find(key);
    return v == s->end() ? nullptr : &*v;
}

// Gives the dotted name for log lines: "ad" and "appID" become "ad.appID", while a top-level key
// stands alone.
std::string Name(const char* section, const char* key) {
    return section ? std::string(section) + "." + key : std::string(key);
}

// An identifier: taken when it is a string for which `valid` holds; otherwise left empty and the
// reason logged, a missing one too, since the service it belongs to will then run unconfigured.
template <class Valid>
void ReadId(const json& root, const char* section, const char* key, Valid valid, const char* shape,
            std::string& field, const std::string& source) {
    const json* v = Find(root, section, key);
    if (v == nullptr) {
        Log::Line(source, "：缺少 ", Name(section, key), "（", shape, "），该项未配置");
        return;
    }
    // The type is tested first because get<std::string> throws on any other JSON type.
    if (!v->is_string() || !valid(v->get<std::string>())) {
        Log::Line(source, "：", Name(section, key), " 应为", shape, "，该项未配置");
        return;
    }
    field = v->get<std::string>();
}

// A missing side keeps the default without a log line; only a present but unusable value is
// reported.
void ReadWindowSide(const json& root, const char* key, int& field, const std::string& source) {
    const json* v = Find(root, "window", key);
    if (v == nullptr) return;
    // The range is checked as long long, before the value is narrowed to int: 4294968576 is
    // refused here, though cut to 32 bits it would pass as 1280. Both limits are allowed, and
    // 1280.0 is refused because JSON reads it as a floating-point number.
    if (v->is_number_integer() && v->get<long long>() >= kMinWindowSide &&
        v->get<long long>() <= kMaxWindowSide)
        field = v->get<int>();
    else
        Log::Line(source, "：window.", key, " 应为 ", kMinWindowSide, " 到 ", kMaxWindowSide,
                  " 之间的整数，使用默认值 ", field);
}

}  // namespace

// The length must match exactly and capitals are refused, so "AB" fails for length 2 where "ab"
// passes.
bool BuildSettings::IsLowerHex(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool BuildSettings::IsAlphanumeric(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

bool BuildSettings::IsHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is not an address; at least one character must follow it. This check also
    // keeps the loop below within the text.
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return Device::IsWebAddress(url);
}

BuildSettings BuildSettings::FromJson(const std::string& text, const std::string& source) {
    BuildSettings settings;
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    json root = json::parse(text, nullptr, false);
    // An array or a bare number is valid JSON but is refused as well, since the lookups below need
    // an object at the top.
    if (root.is_discarded() || !root.is_object()) {
        Log::Line(source, " 不是有效的设置文件，服务标识均未配置");
        return settings;
    }
    // Builds the check for a given length. The inner lambda holds `n` by value because it is used
    // after the outer call has returned.
    auto hex = [](std::size_t n) { return [n](const std::string& t) { return IsLowerHex(t, n); }; };
    ReadId(root, "ad", "appID", hex(14), "14 位小写十六进制", settings.adAppID, source);
    ReadId(root, "ad", "appKey", hex(32), "32 位小写十六进制", settings.adAppKey, source);
    ReadId(root, "ad", "rewardID", hex(14), "14 位小写十六进制", settings.adRewardID, source);
    ReadId(root, "analytics", "appKey", hex(24), "24 位小写十六进制", settings.analyticsAppKey,
           source);
    ReadId(
        root, "ageCheck", "gameId", [](const std::string& t) { return IsAlphanumeric(t, 18); },
        "18 位字母或数字", settings.ageCheckGameId, source);
    ReadId(root, nullptr, "storePage", IsHttpsAddress, " https 网址", settings.storePageUrl,
           source);

    // Unlike the identifiers, the optional values from here on are logged only when present and
    // wrong; a missing one silently keeps its default.
    if (const json* v = Find(root, "analytics", "channel")) {
        auto channel = v->is_string() ? ChannelFromName(v->get<std::string>()) : std::nullopt;
        if (channel)
            settings.channel = *channel;
        else
            Log::Line(source, "：analytics.channel 不是已知的渠道，使用 ",
                      ChannelName(settings.channel));
    }
    if (const json* v = Find(root, "ad", "videoSeconds")) {
        // Whole numbers such as 5 count as well as 5.5; zero and negative values are refused.
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() > 0.0)
            settings.videoSeconds = v->get<float>();
        else
            Log::Line(source, "：ad.videoSeconds 应为正数，使用默认值 ", settings.videoSeconds);
    }
    if (const json* v = Find(root, "ad", "mode")) {
        using Mode = RewardedVideoService::Mode;
        // A mode that is no string becomes empty text, which matches none of the names and so ends
        // in the log line, with the default mode kept.
        std::string mode = v->is_string() ? v->get<std::string>() : "";
        if (mode == "Normal")
            settings.videoMode = Mode::Normal;
        else if (mode == "NoVideoReady")
            settings.videoMode = Mode::NoVideoReady;
        else if (mode == "PlaybackFails")
            settings.videoMode = Mode::PlaybackFails;
        else
            Log::Line(source, "：ad.mode 不是已知的模式，使用 Normal");
    }
    ReadWindowSide(root, "width", settings.window.width, source);
    ReadWindowSide(root, "height", settings.window.height, source);
    if (const json* v = Find(root, "window", "fullscreen")) {
        if (v->is_boolean())
            settings.window.fullscreen = v->get<bool>();
        else
            Log::Line(source, "：window.fullscreen 应为 true 或 false，使用窗口模式");
    }
    return settings;
}

const BuildSettings& BuildSettings::Load(const std::string& assetsDir) {
    Resources assets(assetsDir);
    if (auto text = assets.ReadText(kFile)) {
        SetCurrent(FromJson(*text, kFile));
    } else {
        Log::Line("缺少构建设置文件 ", assets.PathOf(kFile), "，服务标识均未配置");
        // Defaults are set explicitly, so settings from an earlier Load do not stay in use when
        // this folder has no file.
        SetCurrent(BuildSettings());
    }
    return Current();
}

const BuildSettings& BuildSettings::Current() {
    return CurrentSettings();
}

void BuildSettings::SetCurrent(const BuildSettings& settings) {
    // Assigns into the one shared object, so references handed out by Current stay valid and show
    // the new values.
    CurrentSettings() = settings;
}

}  // namespace lantern
