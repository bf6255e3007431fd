// Frame figures of a run (see FrameStats.h).
#include "platform/app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <numeric>

namespace lantern {

// Gathers per-frame CPU times and the wait for each scene's first frame, and boils them down to a
// JSON summary. Add fills two parallel arrays, so index i in both is the same frame and Write can
// subtract them to get the update share. SceneShown and MsTo share a short list searched by name.
double FrameStats::ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

long FrameStats::PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void FrameStats::Add(double frameMs, double renderMs) {
    frame_.push_back(frameMs);
    // Render time is capped at the frame time so the update share cannot go negative: 4.0 and 4.1
    // ms store 4.0 and leave 0.
    render_.push_back(std::min(renderMs, frameMs));
}

void FrameStats::SceneShown(const std::string& scene) {
    for (const auto& [name, ms] : firstShown_)
        if (name == scene) return;
    const auto since = Clock::now() - processStart_;
    firstShown_.emplace_back(scene, std::chrono::duration<double, std::milli>(since).count());
}

double FrameStats::MsTo(const std::string& scene) const {
    for (const auto& [name, ms] : firstShown_)
        if (name == scene) return ms;
    return -1.0;
}

// Works on a copy, because sorting the members would break the frame order that pairs them.
FrameStats::Spread FrameStats::SpreadOf(std::vector<double> samples) {
    Spread s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // With 200 samples this is index 198, the second largest; up to 100 samples it is the last
    // one, so p99 equals worst.
    s.p99 = samples[std::min(n - 1, (n * 99) / 100)];
    s.worst = samples.back();
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(n);
    return s;
}

bool FrameStats::Write(const std::string& path) const {
    std::vector<double> update(frame_.size());
    for (std::size_t i = 0; i < frame_.size(); ++i) update[i] = frame_[i] - render_[i];
    auto spread = [](const Spread& s) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "{\"median\": %.3f, \"p99\": %.3f, \"worst\": %.3f, \"mean\": %.3f}",
                      s.median, s.p99, s.worst, s.mean);
        return std::string(text);
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "{\n  \"frames\": " << frame_.size()
        << ",\n  \"frameCpuMs\": " << spread(SpreadOf(frame_))
        << ",\n  \"updateCpuMs\": " << spread(SpreadOf(update))
        << ",\n  \"renderCpuMs\": " << spread(SpreadOf(render_))
        << ",\n  \"peakResidentKiB\": " << PeakResidentKiB() << ",\n  \"msToFirstFrame\": {";
    for (std::size_t i = 0; i < firstShown_.size(); ++i)
        out << (i ? ", " : "") << "\"" << firstShown_[i].first << "\": " << firstShown_[i].second;
    out << "}\n}\n";
    // Flushing first lets a failed write, such as a full disk, show in the result.
    return bool(out.flush());
}

}  // namespace lantern
