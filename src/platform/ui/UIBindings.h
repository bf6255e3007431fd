// Template field readers for the UI's enumerations: each takes its name as text ("MiddleCenter",
// "WorldSpace", "Filled", "Radial360", "LeftToRight") or its number. Included by the UI .cpp files
// that register components (not a public header).
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace lantern {
namespace uibind {

// Turns a template's JSON value into one of the UI enumerations. Each ReadField overload below is
// picked by the type of `out` and hands its table of names to ReadNamed, which looks text up in
// that table and reads anything else as an integer. On failure the result is false and `out` keeps
// the value it had, so a default set beforehand survives.
template <class E>
bool ReadNamed(const nlohmann::json& j, E& out, BindContext& ctx,
               std::initializer_list<std::pair<const char*, E>> names) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, value] : names)
            if (s == name) {
                out = value;
                return true;
            }
        // The accepted names are joined only on failure, for the message: "Tiled" for an
        // Image::Type gives `unknown value "Tiled" (one of Simple, Filled)`.
        std::string known;
        for (const auto& [name, value] : names)
            known += std::string(known.empty() ? "" : ", ") + name;
        ctx.Fault("unknown value \"" + s + "\" (one of " + known + ")");
        return false;
    }
    // Read into a separate variable, so a value that ReadInteger refuses leaves `out` alone.
    long long v = 0;
    if (!detail::ReadInteger(j, v, ctx)) return false;
    out = static_cast<E>(v);
    return true;
}

}  // namespace uibind

// Two names share one value: "ScreenSpaceOverlay" is accepted as another spelling of
// "ScreenSpace".
inline bool ReadField(const nlohmann::json& j, Canvas::RenderMode& out, BindContext& ctx) {
    return uibind::ReadNamed(j, out, ctx,
                             {{"ScreenSpace", Canvas::RenderMode::ScreenSpace},
                              {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpace},
                              {"WorldSpace", Canvas::RenderMode::WorldSpace}});
}

// A new enumerator needs its own entry here, otherwise templates can reach it only by number.
inline bool ReadField(const nlohmann::json& j, TextAnchor& out, BindContext& ctx) {
    return uibind::ReadNamed(j, out, ctx,
                             {{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
}

inline bool ReadField(const nlohmann::json& j, Image::Type& out, BindContext& ctx) {
    return uibind::ReadNamed(j, out, ctx,
                             {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
}

// Numbers follow the order in which the enumeration is declared, so 2 means Radial360; reordering
// FillMethod would change what numeric templates mean.
inline bool ReadField(const nlohmann::json& j, FillMethod& out, BindContext& ctx) {
    return uibind::ReadNamed(j, out, ctx,
                             {{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial360", FillMethod::Radial360}});
}

// Names must match exactly, case included: "leftToRight" is reported as unknown.
inline bool ReadField(const nlohmann::json& j, Slider::Direction& out, BindContext& ctx) {
    return uibind::ReadNamed(j, out, ctx,
                             {{"LeftToRight", Slider::Direction::LeftToRight},
                              {"RightToLeft", Slider::Direction::RightToLeft},
                              {"BottomToTop", Slider::Direction::BottomToTop},
                              {"TopToBottom", Slider::Direction::TopToBottom}});
}

}  // namespace lantern
