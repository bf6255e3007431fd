// The per-user data directory ($XDG_DATA_HOME/lantern, else ~/.local/share/lantern, or the
// --data-dir folder) and the small file operations saves need.
//
// Call Init once at start-up, before other threads use the directory. Path() before any Init
// initialises the per-user default (as Init("") would). All functions are safe to call from any
// thread; none throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class DataDirectory {
public:
    // Sets the folder for this process and creates it (with its parents). The folder is
    // `overridePath` when not empty, else $XDG_DATA_HOME/lantern (when set to an absolute path),
    // else $HOME/.local/share/lantern, else (no HOME either) "lantern-data" in the current
    // directory, which is logged. A relative folder is made absolute. Returns false, with a log
    // line, if the folder cannot be created; Path() is still set to it.
    static bool Init(const std::string& overridePath = "");
    static const std::string& Path();
    // The folder Init would choose for `overridePath` (no side effects; nothing is created).
    static std::string Resolve(const std::string& overridePath = "");

    // True if something (file or folder) exists at `path`; false also when it cannot be checked.
    static bool Exists(const std::string& path);
    // Creates the folder and its parents; true if it is a folder afterwards.
    static bool CreateDirectories(const std::string& path);
    // The whole file; nothing if it does not exist or cannot be read (errno then tells why).
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
    // Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so a
    // failure never leaves a truncated file in place of a good one. On any failure the temporary
    // file is removed, the old file is left untouched and false is returned, with a log line.
    static bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // The same without logging: on failure `error` describes what went wrong.
    static bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::string& error);

    // The time of the file's last change; nothing if it cannot be read.
    static std::optional<std::time_t> ModificationTime(const std::string& path);
    // Moves a file that could not be read out of the way as "<path>.damaged", so nothing writes
    // over it; an older "<path>.damaged" is first renumbered to the first free "<path>.damaged.N".
    // Returns the new name, or "" (with `error` set) when it could not be moved.
    static std::string KeepAside(const std::string& path, std::string& error);
    // Removes the temporary files WriteFileAtomic left in `dir` when a process died mid-write
    // (those of processes no longer running, and this process's own); returns how many.
    static int RemoveStaleTemporaries(const std::string& dir);

    // Called before every step of WriteFileAtomic, KeepAside and RemoveStaleTemporaries that
    // changes the disk ("create", "write", "fsync", "close", "rename", "unlink", "syncdir") with
    // the file it touches. Returning false stands for the process dying at that moment: the step
    // and every later one of that call are left undone. Lets tests stop a save anywhere; empty in
    // the game.
    using FileStepHook = std::function<bool(const char* step, const std::string& path)>;
    static void SetFileStepHook(FileStepHook hook);
};

}  // namespace lantern
