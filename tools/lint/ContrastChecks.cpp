// Whether each object the story needs the player to use on a map stands out from what is drawn
// behind it, under the light he sees it in: the map's light with his lantern's (he stands at the
// object to use it) and the object's own light, if it has one. Both pictures are drawn small; over
// the object's picture (its clear parts count as no difference) the lightness of each pixel as
// drawn over the background is compared with the background's alone, as the eye sees lightness
// (CIE L*), and the object's contrast is the mean difference. Where the background picture is
// clear, the map's far layer shows (hung from its top edge), placed as it is while the camera is
// centred on the object.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/ContentTables.h"
#include "lint/Checks.h"
#include "platform/render/Color.h"
#include "platform/render/PictureFiles.h"
#include "platform/render/SvgSize.h"

namespace lantern::lint {

namespace {

// Pixels per world unit the pictures are drawn at for the check: enough for a crank's bar.
constexpr float kSamplesPerUnit = 20.0f;
// How far the far layer moves with the world, as the map builder places it (world/MapDepth.h).
constexpr float kFarFactor = 0.55f;
// Only the parts of a picture drawn at least this opaque count as the object.
constexpr float kDrawnAlpha = 0.5f;
// The least mean lightness difference (CIE L*, 0 to 100) over the object's picture: the crank
// rack the cellar hid came to 3.1.
constexpr float kLeastContrast = 3.5f;

struct Picture {
    std::shared_ptr<Texture> pixels;
    glm::vec2 size{0.0f};  // world units
};

class Pictures {
public:
    explicit Pictures(const AssetFolder& assets) : assets_(assets) {}

    // The SVG sprite drawn at the check's scale; no pixels when it is missing, a PNG, or a
    // picture the game will not draw (the limit check reports those).
    const Picture& Get(const std::string& atlas, const std::string& name) {
        const std::string key = atlas + "/" + name;
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Picture& picture = cache_[key];
        const std::string path = "SpriteAtlas/" + key + ".svg";
        auto text = assets_.Text(path);
        if (text && SvgRefusal(path, *text)) return picture;
        auto width = assets_.SpriteWidth(atlas, name);
        auto pixels = text ? SvgSize(*text) : std::nullopt;
        if (!width || !pixels || pixels->x <= 0) return picture;
        picture.size = {*width, *width * float(pixels->y) / float(pixels->x)};
        picture.pixels =
            RasteriseSvg(*text, std::max(1, int(std::lround(picture.size.x * kSamplesPerUnit))),
                         std::max(1, int(std::lround(picture.size.y * kSamplesPerUnit))));
        return picture;
    }

private:
    const AssetFolder& assets_;
    std::map<std::string, Picture> cache_;
};

// The colour of `picture`, whose centre is at `centre`, at world point p; clear outside it.
Color At(const Picture& picture, glm::vec2 centre, glm::vec2 p) {
    if (!picture.pixels) return Color::Clear();
    const int x = int(std::floor((p.x - centre.x + picture.size.x / 2.0f) * kSamplesPerUnit));
    const int y = int(std::floor((centre.y + picture.size.y / 2.0f - p.y) * kSamplesPerUnit));
    if (x < 0 || y < 0 || x >= picture.pixels->width() || y >= picture.pixels->height())
        return Color::Clear();
    return picture.pixels->GetPixel(x, y);
}

Color Over(Color top, Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a),
            top.b * a + under.b * (1.0f - a), 1.0f};
}

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Lightness as the eye sees it (CIE L*, 0 to 100) of colour c under the light.
float Lightness(Color c, Color light) {
    const float y = 0.2126f * Linear(c.r) * light.r + 0.7152f * Linear(c.g) * light.g +
                    0.0722f * Linear(c.b) * light.b;
    constexpr float kEdge = 216.0f / 24389.0f;
    const float f = y > kEdge ? std::cbrt(y) : (24389.0f / 27.0f * y + 16.0f) / 116.0f;
    return 116.0f * f - 16.0f;
}

Color ContentColor(const std::string& text, Color fallback) {
    if (text.empty()) return fallback;
    return Color::ParseHtml("#" + text).value_or(fallback);
}

// Whether using the object does something the story goes on by: gives, takes, changes switches,
// goes to a map, opens a page or a puzzle, or takes an item used on it. A remark alone does not.
bool StoryNeeds(const MapEventData& o) {
    return o.getItemIndex != 0 || o.lostItemIndex != 0 || !o.changeSwitch.empty() ||
           !o.switchMap.empty() || o.showPanelIndex != 0 || o.miniGameIndex != 0 || o.useItem;
}

Color Added(Color a, Color b, float share = 1.0f) {
    return {std::min(1.0f, a.r + b.r * share), std::min(1.0f, a.g + b.g * share),
            std::min(1.0f, a.b + b.b * share), 1.0f};
}

float Contrast(const Picture& object, glm::vec2 at, const Picture& background, const Picture& far,
               Color light) {
    if (!object.pixels) return 0.0f;
    // The background is centred on the map; the far layer hangs from its top edge.
    const glm::vec2 farCentre{at.x * (1.0f - kFarFactor),
                              background.size.y / 2.0f - far.size.y / 2.0f};
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < object.pixels->height(); ++y)
        for (int x = 0; x < object.pixels->width(); ++x) {
            ++count;
            const Color drawn = object.pixels->GetPixel(x, y);
            if (drawn.a < kDrawnAlpha) continue;
            const glm::vec2 p{at.x - object.size.x / 2.0f + (float(x) + 0.5f) / kSamplesPerUnit,
                              at.y + object.size.y / 2.0f - (float(y) + 0.5f) / kSamplesPerUnit};
            const Color behind =
                Over(At(background, {0.0f, 0.0f}, p), Over(At(far, farCentre, p), Color::Black()));
            sum += std::abs(Lightness(Over(drawn, behind), light) - Lightness(behind, light));
        }
    return count ? float(sum / count) : 0.0f;
}

}  // namespace

void CheckContrast(const LintContext& context, Report& report) {
    Pictures pictures(context.assets);
    for (const MapData& m : context.content.mapList) {
        const std::string image = std::to_string(m.mapImageIndex);
        const Picture& background = pictures.Get("Map", image);
        if (!background.pixels) continue;
        const Picture& far = pictures.Get("Map", image + "-far");
        const Color mapLight = Added(ContentColor(m.mapLightColor, Color::White()),
                                     ContentColor(m.playerLightColor, Color::Black()));
        for (int number : m.normalEvent) {
            const MapEventData* o = ResManager::FindByIndex(context.content.mapEventList, number);
            if (!o || o->btnIconIndex == 0 || o->isScenery || !StoryNeeds(*o)) continue;
            const std::string sprite = std::to_string(o->imageIndex);
            const Picture& object = pictures.Get("MapEvent", sprite);
            if (!object.pixels) continue;
            Color light = mapLight;
            if (!o->lightState.empty())
                light = Added(light, ContentColor(o->lightState.front().color, Color::Black()),
                              o->lightState.front().intensity);
            const float contrast = Contrast(object, o->pos, background, far, light);
            if (contrast < kLeastContrast)
                report.Error(Kind::Contrast, tables::kMapEventData.name, o->index,
                             "picture MapEvent/" + sprite + " stands out from the background " +
                                 "behind it on map " + std::to_string(m.index) + " by " +
                                 Num(std::round(contrast * 100.0f) / 100.0f) +
                                 " of lightness under the map's light and the lantern's; it "
                                 "needs at least " +
                                 Num(kLeastContrast) + " to be found in the dark");
        }
    }
}

}  // namespace lantern::lint
