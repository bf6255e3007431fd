// Files under the assets folder, addressed by paths relative to it ("Json/MapData", "Prefabs/...").
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/res/JsonLimits.h"

namespace lantern {

class Resources {
public:
    explicit Resources(std::string root);
    ~Resources();
    const std::string& root() const { return root_; }
    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }
    bool Exists(const std::string& relative) const;
    // The whole file as text, or nothing if it is missing or unreadable.
    std::optional<std::string> ReadText(const std::string& relative) const;

    // How deeply a template or scene file may nest (platform/res/JsonLimits.h).
    static constexpr int kMaxJsonDepth = ::lantern::kMaxJsonDepth;

    // A JSON file parsed once and kept (templates, scene files). Null if the file is missing,
    // does not parse, nests deeper than kMaxJsonDepth or holds a number that breaks the number
    // rule (ParseLimitedJson); `error`, when given, then says which ("missing", the parser's
    // message, or every number refused, joined by "; ").
    // Only successful parses are kept, so a file written later is still found.
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& relative,
                                                   std::string* error = nullptr);
    // Forgets every parsed file (tests that rewrite fixtures).
    void ClearCache();

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json_;
};

}  // namespace lantern
