#version 330 core
// Two-sided lighting: the normal is turned towards the eye first, so the inside of an open vessel is lit
// like the outside. An ambient term, a key light and a fill light, both directional and fixed in model
// space; no sRGB conversion.

uniform vec3 eyePosition;
uniform vec3 towardKeyLight;   // unit vector from the surface towards the key light
uniform vec3 towardFillLight;  // unit vector from the surface towards the fill light
uniform vec3 keyLightColour;
uniform vec3 fillLightColour;
uniform vec3 ambientColour;
uniform vec3 surfaceColour;

in vec3 modelPosition;
in vec3 modelNormal;

out vec4 fragmentColour;

void main() {
  vec3 light = ambientColour;
  float lengthSquared = dot(modelNormal, modelNormal);
  if (lengthSquared > 0.0) {  // a normal that interpolated to nothing gets the ambient term alone
    vec3 normal = modelNormal / sqrt(lengthSquared);
    if (dot(normal, eyePosition - modelPosition) < 0.0) normal = -normal;
    light += keyLightColour * max(dot(normal, towardKeyLight), 0.0);
    light += fillLightColour * max(dot(normal, towardFillLight), 0.0);
  }
  fragmentColour = vec4(surfaceColour * light, 1.0);
}
