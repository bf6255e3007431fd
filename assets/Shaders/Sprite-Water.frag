#version 330 core
// Water: the picture is bent by the ripple's slopes in _WaveTex (red along x, green along y, 0.5
// for still water) and lit a little where the slope faces up. _WaveRect is the water's rectangle
// in world units (left, bottom, width, height), so the waves lie over the sprite wherever its
// atlas page keeps it; _WaveStrength is how far a full slope bends, as a share of the picture.
in vec2 vUV;
in vec4 vColor;
in vec2 vPosition;

uniform sampler2D _MainTex;
uniform sampler2D _WaveTex;
uniform vec4 _WaveRect;
uniform float _WaveStrength;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    vec2 local = (vPosition - _WaveRect.xy) / max(_WaveRect.zw, vec2(1e-4));
    vec4 wave = texture(_WaveTex, clamp(local, 0.0, 1.0));
    // The border of the wave texture is clear (alpha 0): no bend there.
    vec2 slope = (wave.rg - 0.5) * wave.a;
    vec4 c = texture(_MainTex, vUV + slope * _WaveStrength) * vColor * _Color;
    c.rgb += max(slope.x + slope.y, 0.0) * 0.35 * c.a;
    fragColor = c;
}
