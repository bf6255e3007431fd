// Plain file access under the assets root, and the cache of parsed JSON files.
#include "platform/res/Resources.h"
#include "platform/core/FileText.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace lantern {

Resources::Resources(std::string root) : root_(std::move(root)) {}
Resources::~Resources() = default;

bool Resources::Exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::optional<std::string> Resources::ReadText(const std::string& relative) const {
    return ReadFileText(PathOf(relative));
}

std::shared_ptr<const nlohmann::json> Resources::ReadJson(const std::string& relative,
                                                          std::string* error) {
    if (auto it = json_.find(relative); it != json_.end()) return it->second;
    if (!Exists(relative)) {
        if (error) *error = "missing";
        return nullptr;
    }
    auto text = ReadText(relative);
    if (!text) {
        if (error) *error = "unreadable";
        return nullptr;
    }
    // Deeper documents are refused at parse time: whatever walks them (the template builder,
    // the field readers, the checker) recurses once a level and would run out of stack.
    auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw std::length_error("a value is nested deeper than " +
                                    std::to_string(kMaxJsonDepth) + " levels");
        return true;
    };
    try {
        auto parsed =
            std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text, limitDepth));
        json_[relative] = parsed;
        return parsed;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

void Resources::ClearCache() {
    json_.clear();
}

}  // namespace lantern
