// A small built-in scene that shows what the renderer does (lit and unlit sprites in a dark room,
// candle and lamp glows, sorting, a scrolling texture, a line, embers and a Chinese caption):
// `--scene RenderTest`.
#pragma once

namespace lantern {

class SceneManager;

inline constexpr const char* kRenderTestScene = "RenderTest";
void RegisterRenderTestScene(SceneManager& scenes);

}  // namespace lantern
