// Files under the assets folder, addressed by paths relative to it ("Json/MapData", "Prefabs/...").
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>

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

    // How deeply a template or scene file may nest (a template level takes two).
    static constexpr int kMaxJsonDepth = 256;

    // A JSON file parsed once and kept (templates, scene files). Null if the file is missing,
    // does not parse or nests deeper than kMaxJsonDepth; `error`, when given, then says which
    // ("missing" or the parser's message).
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
