// Data directory resolution and atomic file writes over POSIX calls.
#include "platform/storage/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"

namespace lantern {
namespace fs = std::filesystem;

namespace {

struct State {
    std::mutex mutex;
    bool initialised = false;
    std::string path;
};

State& state() {
    static State s;
    return s;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string MakeAbsolute(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    return absolute.lexically_normal().string();
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder entry of a rename to disk; a failure here does not undo the write.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string DataDirectory::Resolve(const std::string& overridePath) {
    if (!overridePath.empty()) return MakeAbsolute(overridePath);
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return MakeAbsolute(xdg + "/lantern");
    std::string home = Env("HOME");
    if (!home.empty()) return MakeAbsolute(home + "/.local/share/lantern");
    return MakeAbsolute("lantern-data");
}

bool DataDirectory::Init(const std::string& overridePath) {
    std::string path = Resolve(overridePath);
    if (overridePath.empty()) {
        std::string xdg = Env("XDG_DATA_HOME");
        if (!xdg.empty() && !fs::path(xdg).is_absolute()) {
            Log::Line("DataDirectory: ignoring XDG_DATA_HOME=", xdg, " (not an absolute path)");
        }
        if ((xdg.empty() || !fs::path(xdg).is_absolute()) && Env("HOME").empty()) {
            Log::Line("DataDirectory: neither XDG_DATA_HOME nor HOME is set; using ", path);
        }
    }
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.path = path;
        s.initialised = true;
    }
    if (!CreateDirectories(path)) {
        Log::Line("DataDirectory: cannot create the data directory ", path);
        return false;
    }
    return true;
}

const std::string& DataDirectory::Path() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.initialised) return s.path;
    }
    Init("");
    return s.path;
}

bool DataDirectory::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec) && !ec;
}

bool DataDirectory::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    std::error_code ec2;
    return fs::is_directory(fs::path(path), ec2) && !ec2;
}

std::optional<std::vector<std::uint8_t>> DataDirectory::ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool DataDirectory::WriteFileAtomic(const std::string& path,
                                    const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (WriteFileAtomic(path, bytes, error)) return true;
    Log::Line("DataDirectory: could not write ", path, ": ", error);
    return false;
}

bool DataDirectory::WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                    std::string& error) {
    if (path.empty()) {
        error = "empty file name";
        return false;
    }
    fs::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "not a file name";
        return false;
    }

    // A name no other writer (thread or process) uses at the same moment.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
        return false;
    }

    int err = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, bytes.data(), bytes.size(), err)) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        err = errno;
        step = "fsync";
    }
    if (::close(fd) != 0 && !step) {
        err = errno;
        step = "close";
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "rename";
    }
    if (step) {
        ::unlink(temp.c_str());
        error = std::string(step) + " failed: " + ErrnoText(err);
        return false;
    }
    SyncDirectory(dir);
    return true;
}

}  // namespace lantern
