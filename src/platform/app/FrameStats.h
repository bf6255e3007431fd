// Frame figures of a whole run, for the playthrough benchmark (--stats FILE): the CPU time of
// every frame, split into the update and the render submission, the peak resident memory and the
// time from the start of the process to the first frame of each scene.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace lantern {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameStats(Clock::time_point processStart) : processStart_(processStart) {}

    // The CPU time this thread has used, in milliseconds.
    static double ThreadCpuMs();
    // The peak resident memory of the process, in kibibytes.
    static long PeakResidentKiB();

    // One frame: its whole CPU time and the part spent in render submission.
    void Add(double frameMs, double renderMs);
    // Notes the first frame on which `scene` is the active scene (once per scene).
    void SceneShown(const std::string& scene);

    struct Spread {
        double median = 0.0;
        double p99 = 0.0;
        double worst = 0.0;
        double mean = 0.0;
    };
    static Spread SpreadOf(std::vector<double> samples);

    std::size_t frames() const { return frame_.size(); }
    // Milliseconds from the process start to the first frame of `scene`, or a negative number.
    double MsTo(const std::string& scene) const;

    // Writes the figures as JSON; false when the file cannot be written.
    bool Write(const std::string& path) const;

private:
    Clock::time_point processStart_;
    std::vector<double> frame_;
    std::vector<double> render_;
    std::vector<std::pair<std::string, double>> firstShown_;
};

}  // namespace lantern
