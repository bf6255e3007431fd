#version 330 core
// The default sprite material: texture x vertex colour x _Color, multiplied by the 2D light.
// Uniforms every material shader may use (declare only what you need):
//   sampler2D _MainTex; vec4 _MainTex_ST, _MainTex_TexelSize (1/w, 1/h, w, h);
//   vec4 _Color (material colour, white unless set); vec4 _Time (t/20, t, 2t, 3t; game seconds);
//   sampler2D _LightTex (light falling on each screen pixel); vec4 _ScreenParams (w, h, 0, 0);
//   float _LightOn (1 for lit materials drawn in the world, else 0);
//   and every float, vector and texture property of the material under its own name
//   (textures also get <name>_ST and <name>_TexelSize).
in vec2 vUV;
in vec4 vColor;

uniform sampler2D _MainTex;
uniform sampler2D _LightTex;
uniform vec4 _Color;
uniform vec4 _ScreenParams;
uniform float _LightOn;

out vec4 fragColor;

// Interleaved gradient noise: a fixed pattern of +-half a step that hides banding in dark,
// smoothly lit areas.
float Dither(vec2 p) { return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715)))) - 0.5; }

void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    vec3 light = texture(_LightTex, gl_FragCoord.xy / _ScreenParams.xy).rgb;
    c.rgb *= mix(vec3(1.0), light, _LightOn);
    c.rgb += Dither(gl_FragCoord.xy) * (_LightOn / 255.0);
    fragColor = c;
}
