// Debug log of the engine and the game: UTF-8 lines to stderr, an optional file, and any number of
// listeners (tests capture lines through one).
#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Log {
public:
    using Listener = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);

    // Concatenates any streamable values into one line.
    template <class... Args>
    static void Line(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        Write(out.str());
    }

    // Opens (truncating) a file that receives every later line; returns false if it cannot be
    // opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetStderr(bool enabled);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Records every line written while it lives; used by tests to assert on log output. Lines may
// arrive from any thread (a worker's, the audio thread's) while the test reads or clears them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace lantern
