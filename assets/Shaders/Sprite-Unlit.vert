#version 330 core
// Sprite vertex shader. Every material shader gets these inputs and uniforms:
//   location 0 aPosition (world units, or screen pixels for screen-space UI), 1 aUV, 2 aColor;
//   _MVP (view-projection), _MainTex_ST (scale xy, offset zw of the main texture's coordinates).
// A shader with only a .frag file uses this vertex shader.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 _MVP;
uniform vec4 _MainTex_ST;

out vec2 vUV;
out vec4 vColor;
out vec2 vPosition;

void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vPosition = aPosition;
    gl_Position = _MVP * vec4(aPosition, 0.0, 1.0);
}
