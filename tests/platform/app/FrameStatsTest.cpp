// The frame figures of a run: the spread of the frame times, the update / render split and the
// JSON the playthrough benchmark reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/FrameStats.h"

namespace lantern {
namespace {

// Checks the frame figures by two routes: a table of sample sets goes straight into the static
// spread calculation, and frames fed in by hand are written to a JSON file whose text is then
// searched. Each table row pairs its samples with the four figures expected of them, and the
// parameterised test runs once per row. The closing tests cover a write that fails and the
// processor and memory readings, where only a lower bound can be asserted.
struct SpreadCase {
    std::vector<double> samples;
    double median, p99, worst, mean;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << c.samples.size() << " samples, median " << c.median;
}

class FrameStatsSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(FrameStatsSpread, MedianP99WorstAndMean) {
    const SpreadCase& c = GetParam();
    const FrameStats::Spread s = FrameStats::SpreadOf(c.samples);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.worst, c.worst);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
}

// Counts down from n to 1, so a spread that took its input as already sorted would report 1 as the
// worst.
std::vector<double> Ramp(int n) {
    std::vector<double> v;
    for (int i = n; i >= 1; --i) v.push_back(double(i));  // unsorted on purpose
    return v;
}

// No samples give zeros. An even count takes the mean of the two middle samples as median: {3, 1}
// gives 2, and 1..100 gives (50 + 51) / 2 = 50.5. The p99 is one of the samples, not an
// interpolation: of 1000 sorted values it is the one at index 990, which is 991.
INSTANTIATE_TEST_SUITE_P(Cases, FrameStatsSpread,
                         ::testing::Values(SpreadCase{{}, 0, 0, 0, 0},
                                           SpreadCase{{5.0}, 5, 5, 5, 5},
                                           SpreadCase{{3.0, 1.0}, 2, 3, 3, 2},
                                           SpreadCase{{2.0, 9.0, 1.0}, 2, 9, 9, 4},
                                           // 100 frames of 1..100 ms: the 99th is 100.
                                           SpreadCase{Ramp(100), 50.5, 100, 100, 50.5},
                                           SpreadCase{Ramp(1000), 500.5, 991, 1000, 500.5}));

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FrameStats, WritesTheSplitTheMemoryAndTheFirstFrames) {
    FrameStats stats(FrameStats::Clock::now());
    stats.Add(4.0, 3.0);
    stats.Add(2.0, 5.0);  // a render longer than its frame counts as the whole frame
    stats.SceneShown("Logo");
    stats.SceneShown("StartScene");
    stats.SceneShown("Logo");
    EXPECT_EQ(stats.frames(), 2u);
    EXPECT_GE(stats.MsTo("Logo"), 0.0);
    EXPECT_GE(stats.MsTo("StartScene"), stats.MsTo("Logo"));
    // A scene that was not shown answers with a negative time, since zero is a valid one.
    EXPECT_LT(stats.MsTo("GameScene"), 0.0);

    const auto path = std::filesystem::temp_directory_path() / "lantern-frame-stats-test.json";
    ASSERT_TRUE(stats.Write(path.string()));
    const std::string json = ReadAll(path);
    std::filesystem::remove(path);
    EXPECT_NE(json.find("\"frames\": 2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"frameCpuMs\": {\"median\": 3.000"), std::string::npos) << json;
    // The update is what the render leaves of the frame: 4 - 3 = 1 and, with the render cut to its
    // frame, 2 - 2 = 0, so the median is 0.5. The renders count as 3 and 2, hence 2.5.
    EXPECT_NE(json.find("\"updateCpuMs\": {\"median\": 0.500"), std::string::npos) << json;
    EXPECT_NE(json.find("\"renderCpuMs\": {\"median\": 2.500"), std::string::npos) << json;
    EXPECT_NE(json.find("\"peakResidentKiB\": "), std::string::npos) << json;
    EXPECT_NE(json.find("\"msToFirstFrame\": {\"Logo\": "), std::string::npos) << json;
    // Logo was shown twice but must be listed once, with its first time, so no second entry may
    // follow StartScene.
    EXPECT_EQ(json.find("\"Logo\"", json.find("StartScene")), std::string::npos) << json;
}

TEST(FrameStats, AFileThatCannotBeWrittenIsReported) {
    FrameStats stats(FrameStats::Clock::now());
    stats.Add(1.0, 0.5);
    EXPECT_FALSE(stats.Write("/nonexistent-folder/figures.json"));
}

TEST(FrameStats, ThreadCpuTimeAndPeakMemoryAreRead) {
    const double before = FrameStats::ThreadCpuMs();
    // The volatile keeps the compiler from removing the loop, which has to burn processor time; a
    // sleep would not move this clock.
    volatile double sink = 0.0;
    for (int i = 0; i < 2000000; ++i) sink = sink + double(i);
    EXPECT_GT(FrameStats::ThreadCpuMs(), before);
    EXPECT_GT(FrameStats::PeakResidentKiB(), 0);
}

}  // namespace
}  // namespace lantern
