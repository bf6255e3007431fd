// Data directory resolution and atomic file writes over POSIX calls.
#include "platform/storage/DataDirectory.h"

#include <fcntl.h>
#include <signal.h>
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

// Keeps the process's one data folder path, and replaces files so that their name leads to either
// the old content or the new. WriteFileAtomic creates, writes, syncs and closes a temporary file,
// renames it, then syncs the folder; KeepAside moves a bad file away, and RemoveStaleTemporaries
// clears what interrupted writes left. Disk changes in these three first ask Step, whose hook can
// end the work there as if the process had died.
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

DataDirectory::FileStepHook& Hook() {
    static DataDirectory::FileStepHook hook;
    return hook;
}

// False when the test hook stops the process at this step.
bool Step(const char* step, const std::string& path) {
    const auto& hook = Hook();
    return !hook || hook(step, path);
}

constexpr const char* kTemporaryMark = ".tmp-";

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// One write call may take fewer bytes than asked: if 4096 of 10000 go through, data moves on by
// 4096 and the loop sends the other 5904. err is set only when the result is false.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        // A zero result brings no errno of its own, so it is reported as a full disk; going on
        // could loop forever.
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
    if (!Step("syncdir", dir)) return;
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
    // Resolve does not log, so its choice is examined again here for the warnings. A change to the
    // order in Resolve has to be repeated in these checks.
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

// The reference points at the shared string and outlives the lock, so a later Init would change it
// under a reader; hence Init belongs before other threads start.
const std::string& DataDirectory::Path() {
    auto& s = state();
    {
        // The block releases the lock before Init takes it; std::mutex is not recursive, so
        // holding it would deadlock.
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
    // Success is judged by this second look and not by ec, so a folder that another process made
    // in the meantime counts too.
    std::error_code ec2;
    return fs::is_directory(fs::path(path), ec2) && !ec2;
}

std::optional<std::vector<std::uint8_t>> DataDirectory::ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder read-only succeeds, so folders have to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // Saved because close may overwrite errno, which the caller reads to learn the reason.
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the allocation. The loop reads to the end of the file, so one
    // that grows or reports size 0 is still read whole.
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
    // The temporary file goes into the target's own folder because rename cannot cross file
    // systems.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string name = target.filename().string();
    // A path ending in a slash, such as "saves/", has an empty file name and is refused before
    // anything is created.
    if (name.empty() || name == "." || name == "..") {
        error = "not a file name";
        return false;
    }

    // A name no other writer (thread or process) uses at the same moment.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For slot.json in process 4321 the first name is .slot.json.tmp-4321-0. The process id
        // keeps processes apart and the counter keeps threads apart. RemoveStaleTemporaries parses
        // this form, so the two must change together.
        temp = dir + "/." + name + kTemporaryMark + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1));
        if (!Step("create", temp)) {
            error = "stopped before creating " + temp;
            return false;
        }
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that exists, perhaps left by a dead process with the same id; only
        // that is worth another number. Other errors, such as a missing folder, end the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
        return false;
    }

    // A stop leaves everything as a killed process would: the temporary file stays behind.
    if (!Step("write", temp)) {
        ::close(fd);
        error = "stopped before write";
        return false;
    }
    int err = 0;
    // Null while all goes well. The first call that fails puts its name here and its errno in err;
    // the later steps are then skipped and the cleanup at the end reports it.
    const char* step = nullptr;
    if (!WriteAll(fd, bytes.data(), bytes.size(), err)) {
        step = "write";
    } else if (!Step("fsync", temp)) {
        ::close(fd);
        error = "stopped before fsync";
        return false;
    } else if (::fsync(fd) != 0) {
        // The bytes must be on disk before the rename, or a power cut could leave the new name on
        // an incomplete file.
        err = errno;
        step = "fsync";
    }
    if (!step && !Step("close", temp)) {
        ::close(fd);
        error = "stopped before close";
        return false;
    }
    // Runs after a failed write or fsync too, so the descriptor is released, while the test on
    // step keeps the first error. A close can itself report a delayed write error, so it also
    // blocks the rename.
    if (::close(fd) != 0 && !step) {
        err = errno;
        step = "close";
    }
    if (!step && !Step("rename", path)) {
        error = "stopped before rename";
        return false;
    }
    // Replaces the target in one step; until here nothing has touched the file at path.
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "rename";
    }
    if (step) {
        if (Step("unlink", temp)) ::unlink(temp.c_str());
        error = std::string(step) + " failed: " + ErrnoText(err);
        return false;
    }
    SyncDirectory(dir);
    return true;
}

std::optional<std::time_t> DataDirectory::ModificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

std::string DataDirectory::KeepAside(const std::string& path, std::string& error) {
    const std::string aside = path + ".damaged";
    if (Exists(aside)) {
        std::string older;
        // With x.damaged and x.damaged.1 present, n stops at 2: x.damaged becomes x.damaged.2 and
        // x then becomes x.damaged, so the plain name holds the newest copy.
        for (int n = 1;; ++n) {
            older = aside + "." + std::to_string(n);
            if (!Exists(older)) break;
        }
        if (!Step("rename", older)) {
            error = "stopped before rename";
            return "";
        }
        // Has to come first, since the rename below would replace the older copy. If it fails,
        // path stays where it is.
        if (::rename(aside.c_str(), older.c_str()) != 0) {
            error = "cannot renumber " + aside + ": " + ErrnoText(errno);
            return "";
        }
    }
    if (!Step("rename", aside)) {
        error = "stopped before rename";
        return "";
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = ErrnoText(errno);
        return "";
    }
    fs::path target(path);
    SyncDirectory(target.has_parent_path() ? target.parent_path().string() : std::string("."));
    return aside;
}

int DataDirectory::RemoveStaleTemporaries(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(dir), ec);
    if (ec) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // ".<file>.tmp-<pid>-<n>", as WriteFileAtomic names them.
        const std::size_t mark = name.rfind(kTemporaryMark);
        // The last mark counts, as the file's own name may contain one. At least one character
        // must stand between the dot and the mark: ".a.tmp-1-0" has its mark at 2 and passes,
        // ".tmp-1-0" has it at 0 and is skipped.
        if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 2) continue;
        const std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
        // "4321-0" gives dash 4 and process id 4321. A rest with other characters, or with no
        // digits before the dash, was not named by WriteFileAtomic, so the file is left alone.
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        long pid = 0;
        try {
            pid = std::stol(rest.substr(0, dash));
        } catch (const std::exception&) {
            // Only digits come before the dash, so this means a number too large for long; the
            // file stays.
            continue;
        }
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // does, under another user. The range test comes first because kill treats 0 as a whole
        // process group and a larger number would not survive the cast. This process's own files
        // count as stale, so no write into dir may be under way in it during the call.
        const bool running = pid != ::getpid() && pid > 0 && pid <= INT32_MAX &&
                             (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (running) continue;
        const std::string path = entry.path().string();
        if (!Step("unlink", path)) break;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

void DataDirectory::SetFileStepHook(FileStepHook hook) {
    Hook() = std::move(hook);
}

}  // namespace lantern
