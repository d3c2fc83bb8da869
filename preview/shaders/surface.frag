#version 330 core
// Two-sided lighting: the normal is turned towards the eye first, so the inside of an open vessel is lit
// like the outside. One directional light fixed in model space, an ambient term, no sRGB conversion.

uniform vec3 eyePosition;
uniform vec3 towardLight;  // unit vector from the surface towards the light
uniform vec3 lightColour;
uniform vec3 ambientColour;
uniform vec3 surfaceColour;

in vec3 modelPosition;
in vec3 modelNormal;

out vec4 fragmentColour;

void main() {
  vec3 normal = normalize(modelNormal);
  if (dot(normal, eyePosition - modelPosition) < 0.0) normal = -normal;
  float diffuse = max(dot(normal, towardLight), 0.0);
  fragmentColour = vec4(surfaceColour * (ambientColour + lightColour * diffuse), 1.0);
}
