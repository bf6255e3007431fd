#version 330 core
// A picture breaking up: while _NoiseStrength is above 0 it is cut into _Segment horizontal bands,
// each pushed sideways by its own amount (from _NoiseSeed, up to _NoiseStrength of the width),
// its colour channels split apart, with grain and a few bright lines. At 0 it is the picture.
in vec2 vUV;
in vec4 vColor;
in vec2 vPosition;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MainTex_TexelSize;
uniform float _NoiseStrength;
uniform float _NoiseSeed;
uniform float _Segment;

out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
    vec4 plain = texture(_MainTex, vUV) * vColor * _Color;
    if (_NoiseStrength <= 0.0) {
        fragColor = plain;
        return;
    }
    // Bands by screen height in world units, so the cut does not depend on the atlas page.
    float bands = max(_Segment, 1.0);
    float band = floor(fract(vPosition.y * 0.1 + 0.5) * bands);
    float shove = (Hash(vec2(band, _NoiseSeed * 100.0)) - 0.5) * 2.0 * _NoiseStrength;
    // A sideways push in texels of the page, kept small so a band stays inside its own sprite.
    vec2 push = vec2(shove * 40.0 * _MainTex_TexelSize.x, 0.0);
    vec4 c;
    c.r = texture(_MainTex, vUV + push * 1.6).r;
    c.g = texture(_MainTex, vUV + push).g;
    c.b = texture(_MainTex, vUV + push * 0.4).b;
    c.a = texture(_MainTex, vUV + push).a;
    c *= vColor * _Color;
    float grain = Hash(vPosition * 97.0 + _NoiseSeed * 13.0) - 0.5;
    c.rgb += grain * _NoiseStrength * 1.5;
    float line = step(0.93, Hash(vec2(band, _NoiseSeed * 37.0)));
    c.rgb += line * _NoiseStrength * 1.2;
    fragColor = vec4(clamp(c.rgb, 0.0, 1.0), c.a);
}
