// Plain file access under the assets root, and the cache of parsed JSON files.
#include "platform/res/Resources.h"
#include "platform/core/FileText.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace lantern {

// Maps relative paths to files under one root and keeps each JSON document that parsed within the
// limits. ReadJson goes from cache to file to parser; a failure on the way returns null and stores
// nothing, so the next call tries again. Callers share the cached tree, and their pointers stay
// valid after ClearCache.
Resources::Resources(std::string root) : root_(std::move(root)) {}
Resources::~Resources() = default;

bool Resources::Exists(const std::string& relative) const {
    std::error_code ec;
    // With an error_code, a failed lookup counts as no file instead of throwing.
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::optional<std::string> Resources::ReadText(const std::string& relative) const {
    return ReadFileText(PathOf(relative));
}

std::shared_ptr<const nlohmann::json> Resources::ReadJson(const std::string& relative,
                                                          std::string* error) {
    // A hit leaves `error` untouched.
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
    LimitedJson parsed = ParseLimitedJson(*text);
    if (!parsed.document) {
        if (error) {
            *error = parsed.parseError;
            for (const std::string& limit : parsed.limits)
                *error += (error->empty() ? "" : "; ") + limit;
        }
        return nullptr;
    }
    auto kept = std::make_shared<const nlohmann::json>(std::move(*parsed.document));
    json_[relative] = kept;
    return kept;
}

void Resources::ClearCache() {
    json_.clear();
}

}  // namespace lantern
