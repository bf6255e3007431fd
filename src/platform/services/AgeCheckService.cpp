// Answers age-check starts synchronously.
#include "platform/services/AgeCheckService.h"

#include "platform/core/Log.h"

namespace lantern {

// Answers every start at once on the caller's thread through the handler given to Initialize;
// before that, a start is still counted and logged but calls nobody.
AgeCheckService& AgeCheckService::Get() {
    static AgeCheckService service;
    return service;
}

void AgeCheckService::Initialize(const Config& config, Handler handler) {
    config_ = config;
    handler_ = std::move(handler);
}

void AgeCheckService::Start(const std::string& userId) {
    lastUserId_ = userId;
    ++starts_;
    int code = firstAnswer_;
    // Reset before the handler runs, so a handler that starts again on 9002 then gets 500.
    firstAnswer_ = 500;
    Log::Line("age check: started for ", userId, ", answer ", code);
    if (handler_) handler_(code);
}

void AgeCheckService::EnterGame() {
    entered_ = true;
    Log::Write("age check: game entered");
}

}  // namespace lantern
