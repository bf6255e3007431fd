#version 330 core
// Test shader: shows that a material's float, vector and texture properties arrive as uniforms.
in vec2 vUV;
uniform float _EffectAmount;
uniform vec4 _Tint;
uniform sampler2D _WaveTex;
out vec4 fragColor;
void main() { fragColor = vec4(_EffectAmount, _Tint.g, texture(_WaveTex, vUV).b * 1.0, 1.0); }
