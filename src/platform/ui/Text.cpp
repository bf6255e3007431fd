// Text layout caching and glyph meshes.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/UIMesh.h"

namespace lantern {

// Lays text out in raster pixels, caches the result and turns it into textured quads in canvas
// units. Measuring and drawing both go through Layout, which reparses only when its Key changes,
// and then divide by the pixels per unit. Wrapped and unwrapped results have separate cache slots,
// so asking for preferredWidth does not throw away the wrapped layout used for drawing. The
// reference Layout returns points into such a slot, so a later call with the same wrapping flag
// may overwrite what it shows.
int Text::RasterSize(float pixelsPerUnit) const {
    return std::max(1, static_cast<int>(std::lround(float(fontSize) * pixelsPerUnit)));
}

float Text::CurrentPixelsPerUnit() {
    Canvas* c = canvas();
    return c ? c->pixelsPerUnit() : 1.0f;
}

const Text::Laid& Text::Layout(float pixelsPerUnit, float width, bool wrapping) {
    // Only wrapped text needs typedTowards, as its line breaks depend on characters still to come.
    // An empty text also counts as a beginning: the whole is laid out and shown is 0.
    const bool typing = wrapping && !typedTowards.empty() && typedTowards.starts_with(text);
    // The Key holds resolved inputs: the default font path instead of an empty name, and
    // typedTowards only while it matters, so other edits to it cause no new layout. A new field
    // that affects the layout must be added here, or stale results are returned.
    Key k{text,
          typing ? typedTowards : std::string(),
          font.empty() ? FontSettings::DefaultPath() : font,
          RasterSize(pixelsPerUnit),
          wrapping ? width * pixelsPerUnit : 0.0f,
          wrapping,
          richText};
    Key& key = wrapping ? key_ : keyUnwrapped_;
    bool& valid = wrapping ? valid_ : validUnwrapped_;
    Laid& laid = wrapping ? laid_ : laidUnwrapped_;
    laid.pixelsPerUnit = pixelsPerUnit;
    if (valid && key == k) return laid;
    key = k;
    valid = true;
    laid.chars = ParseRichText(text, richText);
    laid.plain = PlainText(laid.chars);
    laid.shown = -1;
    if (typing) {
        std::vector<RichChar> whole = ParseRichText(typedTowards, richText);
        std::u32string wholePlain = PlainText(whole);
        // A tag cut in half reads differently in the two; such a text is laid out alone.
        if (wholePlain.starts_with(laid.plain)) {
            // Counted before plain is replaced by the whole text: "Hel" typed towards "Hello"
            // gives shown = 3 with five characters laid out.
            laid.shown = static_cast<int>(laid.plain.size());
            laid.chars = std::move(whole);
            laid.plain = std::move(wholePlain);
        }
    }
    laid.font = Font::Get(font, k.rasterSize);
    Font* f = laid.font.get();
    // Advances and the width limit are both in raster pixels here, so line breaks match the glyph
    // bitmaps that are drawn.
    laid.layout = LayoutText(
        laid.plain, [f](char32_t c) { return f ? float(f->Advance(c)) : 0.0f; }, k.widthPixels,
        wrapping);
    return laid;
}

float Text::BlockHeightPixels(const Laid& laid) const {
    const int n = static_cast<int>(laid.layout.lines.size());
    if (n == 0 || !laid.font) return 0.0f;
    const float line = float(laid.font->lineHeight());
    // Spacing applies between lines, not after the last: 3 lines of height 20 at lineSpacing 1.5
    // take 2 × 20 × 1.5 + 20 = 80.
    return float(n - 1) * line * lineSpacing + line;
}

int Text::characterCount() {
    return static_cast<int>(plainText().size());
}

std::u32string Text::plainText() {
    return Layout(CurrentPixelsPerUnit(), 0.0f, false).plain;
}

float Text::preferredWidth() {
    const float ppu = CurrentPixelsPerUnit();
    return Layout(ppu, 0.0f, false).layout.width / ppu;
}

float Text::preferredHeight() {
    const float ppu = CurrentPixelsPerUnit();
    RectTransform* rt = rectTransform();
    const Laid& laid = Layout(ppu, rt ? rt->rect().width : 0.0f, wrap);
    return BlockHeightPixels(laid) / ppu;
}

int Text::lineCount() {
    RectTransform* rt = rectTransform();
    return static_cast<int>(
        Layout(CurrentPixelsPerUnit(), rt ? rt->rect().width : 0.0f, wrap).layout.lines.size());
}

std::vector<std::string> Text::lines() {
    RectTransform* rt = rectTransform();
    const Laid& laid = Layout(CurrentPixelsPerUnit(), rt ? rt->rect().width : 0.0f, wrap);
    std::vector<std::string> out;
    for (const LaidLine& line : laid.layout.lines) {
        // Stops at the first line that typing has not reached; the line being typed is cut to its
        // shown part below. maxVisibleCharacters plays no role here.
        if (laid.shown >= 0 && line.first >= laid.shown && line.count > 0) break;
        int count = line.count;
        if (laid.shown >= 0) count = std::min(count, laid.shown - line.first);
        out.push_back(utf8::Encode(std::u32string_view(laid.plain).substr(line.first, count)));
    }
    return out;
}

std::shared_ptr<Font> Text::fontAtScale() {
    return Font::Get(font, RasterSize(CurrentPixelsPerUnit()));
}

void Text::PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) {
    const float ppu = ctx.pixelsPerUnit > 0.0f ? ctx.pixelsPerUnit : 1.0f;
    const Laid& laid = Layout(ppu, ctx.rect.width, wrap);
    if (!laid.font || laid.plain.empty()) return;
    Font& f = *laid.font;
    const UIRect& r = ctx.rect;
    const float lineStep = float(f.lineHeight()) * lineSpacing / ppu;
    const float blockHeight = BlockHeightPixels(laid) / ppu;
    // TextAnchor is ordered by rows of three, so MiddleRight (5) gives row 1, column 2. Reordering
    // the enum would break this.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    const float blockTop = row == 0   ? r.y + r.height
                           : row == 1 ? r.y + r.height * 0.5f + blockHeight * 0.5f
                                      : r.y + blockHeight;

    // Inverse of the linear part, to move line origins onto whole output pixels.
    const glm::mat2 linear(glm::vec2(ctx.localToOutput[0]), glm::vec2(ctx.localToOutput[1]));
    const float det = glm::determinant(linear);
    // A transform that is nearly singular, such as an object scaled to zero, has no usable
    // inverse, so snapping is skipped.
    const bool snap = ctx.screenSpace && std::abs(det) > 1e-12f;
    const glm::mat2 inverseLinear = snap ? glm::inverse(linear) : glm::mat2(1.0f);

    // The stricter limit wins: shown = 5 with maxVisibleCharacters = 3 draws 3 characters.
    int visible = laid.shown >= 0 ? laid.shown : static_cast<int>(laid.plain.size());
    if (maxVisibleCharacters >= 0) visible = std::min(visible, maxVisibleCharacters);
    std::map<int, std::size_t> partOfPage;
    const float inv = 1.0f / float(Font::kPageSize);
    for (std::size_t li = 0; li < laid.layout.lines.size(); ++li) {
        const LaidLine& line = laid.layout.lines[li];
        const float width = line.width / ppu;
        const float x = column == 0   ? r.x
                        : column == 1 ? r.x + (r.width - width) * 0.5f
                                      : r.x + r.width - width;
        glm::vec2 origin(x, blockTop - float(f.ascent()) / ppu - float(li) * lineStep);
        if (snap) {
            const glm::vec2 o = glm::vec2(ctx.localToOutput * glm::vec4(origin, 0.0f, 1.0f));
            // The rounding error is measured in output pixels and brought back to local units: at
            // 2 pixels per unit, an origin at pixel 10.3 moves by -0.3 / 2 = -0.15.
            origin += inverseLinear * (glm::round(o) - o);
        }
        for (int gi = line.first; gi < line.first + line.count; ++gi) {
            const LaidGlyph& lg = laid.layout.glyphs[gi];
            // Indices rise along a line, so nothing after this glyph is visible either.
            if (lg.index >= visible) break;
            const RichChar& rc = laid.chars[lg.index];
            const Glyph& g = f.GetGlyph(rc.code);
            if (!g.rendered) continue;
            const float x0 = origin.x + (lg.x + float(g.left)) / ppu;
            const float y1 = origin.y + float(g.top) / ppu;
            const UIRect quad{x0, y1 - float(g.height) / ppu, float(g.width) / ppu,
                              float(g.height) / ppu};
            // The atlas counts rows from the top while v runs upwards, hence the 1 - y.
            const glm::vec4 uv(float(g.atlasX) * inv, 1.0f - float(g.atlasY + g.height) * inv,
                               float(g.atlasX + g.width) * inv, 1.0f - float(g.atlasY) * inv);
            // A tag replaces the colour but its alpha is multiplied by the text's own, so fading
            // the text fades tagged parts too.
            const Color c = rc.hasColor
                                ? Color(rc.color.r, rc.color.g, rc.color.b, rc.color.a * color.a)
                                : color;
            // One mesh part per atlas page. The map keeps indices, not pointers, because push_back
            // may move the parts; out.size() also allows for parts already in out.
            auto [it, inserted] = partOfPage.try_emplace(g.page, out.size());
            if (inserted) out.push_back(UIMeshPart{f.pages()[g.page], {}});
            uimesh::AddQuad(out[it->second].vertices, quad, uv, c.vec());
        }
    }
}

void Text::Bind(FieldBinder<Text>& b) {
    b.Inherit<Graphic>();
    b.Field("text", &Text::text);
    b.Field("font", &Text::font);
    b.Field("fontSize", &Text::fontSize);
    b.Field("alignment", &Text::alignment);
    b.Field("wrap", &Text::wrap);
    b.Field("lineSpacing", &Text::lineSpacing);
    b.Field("richText", &Text::richText);
    b.Field("maxVisibleCharacters", &Text::maxVisibleCharacters);
    b.Field("typedTowards", &Text::typedTowards);
}

LANTERN_COMPONENT(Text)

}  // namespace lantern
