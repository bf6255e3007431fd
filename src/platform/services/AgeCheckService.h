// Local stand-in for the age-verification and play-time service. It answers a start with a result
// code: 500 (the player may play) unless a setting makes the first answer another code once (9002
// asks the game to start the check again).
#pragma once

#include <functional>
#include <string>

namespace lantern {

class AgeCheckService {
public:
    struct Config {
        std::string gameId;
        bool playTimeLimit = true;
        bool paymentLimit = true;
        bool accountSwitch = false;
    };
    using Handler = std::function<void(int code)>;

    static AgeCheckService& Get();

    // The code of the first answer after this call (then 500 again).
    void SetFirstAnswer(int code) { firstAnswer_ = code; }
    void Initialize(const Config& config, Handler handler);
    void Start(const std::string& userId);
    void EnterGame();

    const std::string& lastUserId() const { return lastUserId_; }
    int starts() const { return starts_; }
    bool entered() const { return entered_; }

private:
    Config config_;
    Handler handler_;
    int firstAnswer_ = 500;
    std::string lastUserId_;
    int starts_ = 0;
    bool entered_ = false;
};

}  // namespace lantern
