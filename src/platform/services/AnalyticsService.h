// Local stand-in for the analytics service: each event is appended as one JSON line (name, time)
// to analytics.jsonl in the data directory and logged. Nothing goes over the network.
#pragma once

#include <string>

namespace lantern {

class AnalyticsService {
public:
    static AnalyticsService& Get();

    void Start(const std::string& appKey, const std::string& channel);
    void SetLogging(bool enabled) { logging_ = enabled; }
    void Event(const std::string& name);
    // Where events go; by default analytics.jsonl in the data directory.
    void SetFile(std::string path) { path_ = std::move(path); }
    bool started() const { return started_; }

private:
    std::string path_;
    std::string channel_;
    bool started_ = false;
    bool logging_ = true;
};

}  // namespace lantern
