// Files under the assets folder, addressed by paths relative to it ("Json/MapData", "Prefabs/...").
#pragma once

#include <optional>
#include <string>

namespace lantern {

class Resources {
public:
    explicit Resources(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }
    bool Exists(const std::string& relative) const;
    // The whole file as text, or nothing if it is missing or unreadable.
    std::optional<std::string> ReadText(const std::string& relative) const;

private:
    std::string root_;
};

}  // namespace lantern
