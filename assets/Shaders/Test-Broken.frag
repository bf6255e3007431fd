#version 330 core
// Test shader that does not compile, to show the fallback to the default sprite shader.
out vec4 fragColor;
void main() { fragColor = undefinedValue; }
