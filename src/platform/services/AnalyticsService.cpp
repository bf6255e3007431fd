// Appends analytics events to a local file.
#include "platform/services/AnalyticsService.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace lantern {

// Turns each event into one JSON line and appends it to a file that is opened and closed per
// event. Start only supplies the channel, so events sent before it are written too, with an empty
// channel.
AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService service;
    return service;
}

void AnalyticsService::Start(const std::string& appKey, const std::string& channel) {
    if (appKey.empty()) {
        Log::Write("analytics: missing application key, events are only logged");
    }
    channel_ = channel;
    started_ = true;
}

void AnalyticsService::Event(const std::string& name) {
    using namespace std::chrono;
    double now = duration<double>(system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"name", name}, {"time", now}, {"channel", channel_}};
    if (logging_) Log::Line("analytics: ", name);
    // Worked out per event, so SetFile takes effect from the next one. The default goes through
    // DataDirectory::Path(), which sets up the data folder if nothing has yet.
    std::string path = path_.empty() ? DataDirectory::Path() + "/analytics.jsonl" : path_;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    } else {
        Log::Line("analytics: cannot append to ", path);
    }
}

}  // namespace lantern
