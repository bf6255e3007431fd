#version 330 core
// Sprites that ignore lights: texture x vertex colour x _Color.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() { fragColor = texture(_MainTex, vUV) * vColor * _Color; }
