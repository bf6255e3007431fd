// The limits on what content may ask, through the same readers the game applies: every SVG the
// game would refuse to draw, and every template or scene file past the nesting or number limits.
// (The tables' limits reach the report through the table loader: a value nested too deep refuses
// its table, a number out of range is a faulty record naming its field.)
#include "lint/Checks.h"
#include "platform/render/SvgSize.h"
#include "platform/res/JsonLimits.h"

namespace lantern::lint {

void CheckLimits(const AssetFolder& assets, Report& report) {
    for (const std::string& file : assets.Files("SpriteAtlas", ".svg")) {
        auto text = assets.Text(file);
        if (!text) continue;
        if (auto refusal = SvgRefusal(file, *text))
            report.Error(Kind::Picture, "picture", std::nullopt, *refusal);
    }
    for (const char* folder : {"Prefabs", "Scenes"})
        for (const std::string& file : assets.Files(folder, ".json")) {
            auto text = assets.Text(file);
            if (!text) continue;
            for (const std::string& limit : ParseLimitedJson(*text).limits)
                report.Error(Kind::Limit, "template", std::nullopt, file + ": " + limit);
        }
}

}  // namespace lantern::lint
