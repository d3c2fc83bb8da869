#version 330 core
// Rebuilds the surface of revolution from a float position map of any grid (GL_RGB32F, C columns and R
// rows, nearest filtering for both min and mag) holding the unrounded model-space point of every texel:
// x in R, y in G, z in B, column k at the angle 2 pi k / C. No vertex attributes: draw GL_TRIANGLES with
// 6 * C * (R - 1) vertices and an empty vertex array object bound.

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

// The unit vector from row `row`'s profile point to the nearest row's in the direction `step` (+1 down
// the map, towards the previous point; -1 up, towards the next) whose point differs; none if none does.
vec2 DirectionTo(int row, int step, int rows) {
  vec2 here = ProfilePoint(row);
  for (int other = row + step; other >= 0 && other < rows; other += step) {
    vec2 there = ProfilePoint(other);
    if (there != here) return normalize(there - here);
  }
  return vec2(0.0);
}

void main() {
  ivec2 size = textureSize(positionMap, 0);
  int columns = size.x;
  int quad = gl_VertexID / 6;
  ivec2 corner = kCorners[gl_VertexID % 6];
  int column = (quad % columns + corner.x) % columns;  // the seam wraps to column 0
  int row = quad / columns + corner.y;

  // The normal of the other shaders: the profile's tangent from the rows before and after, turned a
  // quarter clockwise, its sign left to the two-sided lighting; then turned to the column's angle.
  vec2 incoming = -DirectionTo(row, 1, size.y);
  vec2 onward = DirectionTo(row, -1, size.y);
  vec2 tangent = incoming + onward;
  if (dot(tangent, tangent) <= 1e-5) tangent = dot(onward, onward) > 0.0 ? onward : incoming;
  if (dot(tangent, tangent) <= 1e-5) tangent = vec2(0.0, 1.0);
  vec2 normal = normalize(vec2(tangent.y, -tangent.x));
  float angle = float(column) * (6.283185307 / float(columns));
  modelNormal = vec3(normal.x * cos(angle), normal.y, normal.x * sin(angle));

  modelPosition = ModelPoint(ivec2(column, row));
  gl_Position = modelViewProjection * vec4(modelPosition, 1.0);
}
