// The analytics and age-check services' calls.
#include "services/UmengManager.h"

#include "core/GameManager.h"
#include "platform/app/DeviceId.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AgeCheckService.h"
#include "platform/services/AnalyticsService.h"
#include "services/BuildSettings.h"

namespace lantern {

namespace {
// Starts analytics and then the age check when a game manager is created, and acts on the age
// check's result codes. Init reports the launch and calls TapTapAntiAddiction, which sets up the
// service and hands it OnAgeCheckResult as handler. That handler either enters the game or queues
// TapTapAntiAddiction again, so the check can go round several times while Init takes effect once.
constexpr int kMayPlay = 500;
constexpr int kStartAgain = 9002;
}  // namespace

void UmengManager::Init() {
    if (initialized_) return;
    // Raised before any service is called, so an Init reached from inside these calls returns at
    // once.
    initialized_ = true;
    const BuildSettings& settings = BuildSettings::Current();
    AnalyticsService& analytics = AnalyticsService::Get();
    analytics.Start(settings.analyticsAppKey, ChannelName(settings.channel));
    analytics.SetLogging(false);
    Event("open_app");
    TapTapAntiAddiction();
}

void UmengManager::Event(const std::string& str) {
    AnalyticsService::Get().Event(str);
}

// Each restart comes through here too, so the game identifier is read and the service initialised
// anew every time.
void UmengManager::TapTapAntiAddiction() {
    const std::string& gameId = BuildSettings::Current().ageCheckGameId;
    if (gameId.empty()) {
        Log::Write("防沉迷：未配置游戏标识，不进行检查");
        return;
    }
    AgeCheckService::Config config;
    config.gameId = gameId;
    config.playTimeLimit = true;
    config.paymentLimit = true;
    config.accountSwitch = false;
    AgeCheckService& service = AgeCheckService::Get();
    // The handler is handed over before Start, so it is in place for whatever result the check
    // brings.
    service.Initialize(config, [this](int code) { OnAgeCheckResult(code); });
    GameManager* gm = GameManager::Instance();
    // Without a game manager the identifier is taken from the device directly, so the check can
    // still start.
    std::string device = gm ? gm->userIdentifier : DeviceId::Get();
    service.Start(device + gameId);
}

void UmengManager::OnAgeCheckResult(int code) {
    if (code == kMayPlay) {
        AgeCheckService::Get().EnterGame();
    } else if (code == kStartAgain) {
        // The restart needs the engine's main-thread queue; with no engine it is logged and
        // dropped.
        if (Engine* engine = Engine::Current())
            engine->mainThread().Enqueue([this] { TapTapAntiAddiction(); });
        else
            Log::Write("防沉迷：没有引擎，无法重新开始检查");
    }
}

// The game manager starts the analytics and the age check when it is created, once it has
// stored the device identifier they use.
[[maybe_unused]] const bool kUmengManagerStep = [] {
    // Only the step is registered during static initialisation; the manager itself is first asked
    // for when the step runs.
    GameManager::AddStep(GameManagerStep::StartAnalytics,
                         [](GameManager&) { UmengManager::Instance()->Init(); });
    return true;
}();

}  // namespace lantern
