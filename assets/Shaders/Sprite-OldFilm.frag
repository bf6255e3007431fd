#version 330 core
// An old film: the picture trembles up and down by _MainTexUVY, fades towards sepia, flickers and
// crawls with grain and the odd scratch as strongly as _EffectAmount (0 none, 1 full), and darkens
// towards its edges; _VignetteAmount (about 1) sets how far the light reaches, smaller closes in.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D _MainTex;
uniform vec4 _Time;
uniform float _EffectAmount;
uniform float _VignetteAmount;
uniform float _MainTexUVY;

out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
    vec2 uv = vUV + vec2(0.0, _MainTexUVY);
    vec4 c = texture(_MainTex, uv) * vColor;

    // Sepia.
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 sepia = vec3(grey * 1.07, grey * 0.88, grey * 0.62);
    c.rgb = mix(c.rgb, sepia, _EffectAmount);

    // The projector's flicker: a few changes of brightness a second.
    float frame = floor(_Time.y * 12.0);
    float flicker = 1.0 - 0.12 * _EffectAmount * Hash(vec2(frame, 3.7));
    c.rgb *= flicker;

    // Grain, new every frame of the film.
    float grain = Hash(uv * 731.0 + frame) - 0.5;
    c.rgb += grain * 0.16 * _EffectAmount;

    // A scratch now and then: a thin bright line at a place that jumps.
    float lineX = Hash(vec2(frame, 9.1));
    float scratch = step(0.82, Hash(vec2(frame, 1.3))) * (1.0 - smoothstep(0.0, 0.0015, abs(uv.x - lineX)));
    c.rgb += scratch * 0.25 * _EffectAmount;

    // Vignette.
    float d = distance(vUV, vec2(0.5));
    float vignette = smoothstep(0.78 * _VignetteAmount, 0.28 * _VignetteAmount, d);
    c.rgb *= mix(0.25, 1.0, vignette);

    fragColor = vec4(clamp(c.rgb, 0.0, 1.0), c.a);
}
