// Keeping and reading the text speed and auto-advance.
#include "state/ReadingSettings.h"

#include <array>
#include <climits>
#include <map>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern {

namespace {

// Each speed's scale of the template's letter interval; the last shows the line whole.
constexpr std::array<float, ReadingSettings::kSpeedCount> kIntervalScale = {2.0f, 1.0f, 0.5f, 0.25f,
                                                                            0.0f};
constexpr std::array<const char*, ReadingSettings::kSpeedCount> kSpeedNames = {"慢", "标准", "快",
                                                                               "很快", "瞬间"};

constexpr float kAutoPauseBase = 1.0f;
constexpr float kAutoPausePerLetter = 0.06f;

// The stored int under `key` when it lies in [0, count), else the fallback; a value that is there
// but out of range or not a number is logged once per key and fault, so a read every frame
// does not flood the log.
int StoredChoice(const char* key, int count, int fallback) {
    KeyValueStore& store = KeyValueStore::Get();
    if (!store.HasKey(key)) return fallback;
    const int value = store.GetInt(key, INT_MIN);
    if (value >= 0 && value < count) return value;
    static thread_local std::map<std::string, std::string> lastFault;
    const std::string fault =
        std::string(key) + "=" + (value == INT_MIN ? store.GetString(key) : std::to_string(value));
    std::string& last = lastFault[key];
    if (fault != last) {
        last = fault;
        Log::Line("设置值无效，使用默认值：", fault);
    }
    return fallback;
}

}  // namespace

int ReadingSettings::TextSpeed() {
    return StoredChoice(kTextSpeedKey, kSpeedCount, kDefaultSpeed);
}

void ReadingSettings::StoreTextSpeed(int speed) {
    if (speed < 0 || speed >= kSpeedCount) return;
    KeyValueStore::Get().SetInt(kTextSpeedKey, speed);
}

std::string ReadingSettings::SpeedName(int speed) {
    return speed >= 0 && speed < kSpeedCount ? kSpeedNames[speed] : kSpeedNames[kDefaultSpeed];
}

float ReadingSettings::LetterInterval(float templateInterval) {
    return templateInterval * kIntervalScale[TextSpeed()];
}

bool ReadingSettings::AutoAdvance() {
    return StoredChoice(kAutoAdvanceKey, 2, 0) == 1;
}

void ReadingSettings::StoreAutoAdvance(bool on) {
    KeyValueStore::Get().SetInt(kAutoAdvanceKey, on ? 1 : 0);
}

float ReadingSettings::AutoAdvancePause(std::size_t letters) {
    return kAutoPauseBase + kAutoPausePerLetter * static_cast<float>(letters);
}

}  // namespace lantern
