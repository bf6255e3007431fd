// Log sinks. Writing is guarded so background threads (ad service, ripple) may log too.
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace lantern {
namespace {

// Sends each line to stderr, an optional file and the registered listeners, all kept in one shared
// record behind one mutex. Writing a line and changing the sinks both take that mutex, so lines
// from different threads don't mix and a change falls between two lines. LogCapture is such a
// listener: it copies lines into its own vector, under its own mutex, until its destructor
// unregisters it.
struct Sinks {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// Built on first use, so logging also works while other static objects are being constructed.
Sinks& sinks() {
    static Sinks s;
    return s;
}

}  // namespace

void Log::Write(std::string_view line) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed after every line, so the file is current even if the process dies.
        std::fflush(s.file);
    }
    // Listeners run with the mutex held; one that calls Log itself would deadlock, as std::mutex
    // isn't recursive.
    for (auto& [id, listener] : s.listeners) listener(line);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetStderr(bool enabled) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int Log::AddListener(Listener listener) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not handed out again, so removing an id twice does nothing.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
      })) {}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no callback can touch this object once its members are
    // destroyed.
    Log::RemoveListener(id_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace lantern
