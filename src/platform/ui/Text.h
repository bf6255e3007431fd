// A text field: UTF-8 text laid out in the object's rectangle (rich-text colour tags, wrapping, CJK
// line breaking, alignment, line spacing; see TextLayout.h for the rules) and drawn from the shared
// glyph atlas of its font and size (Font.h).
//
// Crispness: glyphs are rasterised at the size they cover on the screen, fontSize × the canvas's
// pixels per canvas unit (2/3 of fontSize on a 1280 × 720 window), and on screen canvases each line
// starts on a whole pixel, so glyph texels land on screen pixels one to one. Extra scale on objects
// below the canvas (a pop-in tween) scales the bitmaps instead of making new ones.
//
// Metrics: a line is the font's line height × `lineSpacing` apart; the block of n lines is
// (n − 1) × line height × lineSpacing + line height tall, placed in the rectangle by `alignment`.
//
// Typewriter effects: `maxVisibleCharacters` (< 0: all) shows only the first characters (tags
// excluded, line feeds and tabs counted) while the layout stays that of the whole text, so lines do
// not jump as they fill. Appending to `text` one character at a time works too: with the whole
// text in `typedTowards`, lines break as they will for all of it while `text` is its beginning.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace lantern {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font file; empty: FontSettings::DefaultPath()
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    bool richText = true;
    int maxVisibleCharacters = -1;
    // The text `text` is being typed towards (empty: none). Only `text` is shown.
    std::string typedTowards;

    // Characters of the text with the tags removed (what maxVisibleCharacters counts).
    int characterCount();
    // The text's plain characters, tags removed.
    std::u32string plainText();
    // Size of the laid-out text in canvas units: the widest line without wrapping; the height with
    // wrapping at the current width.
    float preferredWidth();
    float preferredHeight();
    // Lines after wrapping at the current width (tests, measuring); lines() gives what is shown of
    // them while `text` is typed towards `typedTowards`, lineCount() the lines of the whole.
    int lineCount();
    std::vector<std::string> lines();

    // The font at the size glyphs are rasterised at (null if none loads).
    std::shared_ptr<Font> fontAtScale();

    void PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) override;

    static void Bind(FieldBinder<Text>& b);

private:
    struct Laid {
        std::vector<RichChar> chars;
        std::u32string plain;
        TextLayoutResult layout;
        int shown = -1;  // characters of `text` within a layout of `typedTowards`; -1: all
        std::shared_ptr<Font> font;
        float pixelsPerUnit = 1.0f;
    };
    // Parses and lays out when anything it depends on changed.
    const Laid& Layout(float pixelsPerUnit, float width, bool wrapping);
    float CurrentPixelsPerUnit();
    int RasterSize(float pixelsPerUnit) const;
    float BlockHeightPixels(const Laid& laid) const;

    struct Key {
        std::string text, towards, font;
        int rasterSize = 0;
        float widthPixels = 0;
        bool wrap = false, rich = false;
        bool operator==(const Key&) const = default;
    };
    Key key_, keyUnwrapped_;
    bool valid_ = false, validUnwrapped_ = false;
    Laid laid_, laidUnwrapped_;
};

}  // namespace lantern
