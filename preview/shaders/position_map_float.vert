#version 330 core
// Rebuilds the surface of revolution from a float position map (GL_RGB32F, nearest filtering for both
// min and mag) holding the unrounded model-space point of every texel: x in R, y in G, z in B. No vertex
// attributes: draw GL_TRIANGLES with 6 * 64 * (rows - 1) vertices and an empty vertex array object bound.

uniform sampler2D positionMap;
uniform mat4 modelViewProjection;

out vec3 modelPosition;
out vec3 modelNormal;

// The two triangles of the quad between columns j, j + 1 and rows r, r + 1, as (column, row) steps.
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(0, 1), ivec2(1, 1),
                                   ivec2(0, 0), ivec2(1, 1), ivec2(1, 0));

vec3 ModelPoint(ivec2 texel) {
  return texelFetch(positionMap, texel, 0).rgb;
}

// Column 0 holds the profile point exactly: (radius, height).
vec2 ProfilePoint(int row) {
  return ModelPoint(ivec2(0, row)).xy;
}

// The unit vector from one profile point to the next; none between two points on the same spot.
vec2 Direction(vec2 from, vec2 to) {
  return from == to ? vec2(0.0) : normalize(to - from);
}

void main() {
  int rows = textureSize(positionMap, 0).y;
  int quad = gl_VertexID / 6;
  ivec2 corner = kCorners[gl_VertexID % 6];
  int column = (quad % 64 + corner.x) % 64;  // the seam wraps to column 0
  int row = quad / 64 + corner.y;

  // The profile's tangent at this row: the unit vectors of the segments that meet there (profile order
  // runs up the map), turned a quarter clockwise into the (radius, height) normal; straight out where
  // the segments cancel. Then turned about the axis to the column's angle (column j at j * 6.28318 / 64).
  vec2 here = ProfilePoint(row);
  vec2 tangent = vec2(0.0);
  if (row + 1 < rows) tangent += Direction(ProfilePoint(row + 1), here);
  if (row > 0) tangent += Direction(here, ProfilePoint(row - 1));
  vec2 normal = dot(tangent, tangent) > 1e-5 ? normalize(vec2(tangent.y, -tangent.x)) : vec2(1.0, 0.0);
  float angle = float(column) * (6.28318 / 64.0);
  modelNormal = vec3(normal.x * cos(angle), normal.y, normal.x * sin(angle));

  modelPosition = ModelPoint(ivec2(column, row));
  gl_Position = modelViewProjection * vec4(modelPosition, 1.0);
}
