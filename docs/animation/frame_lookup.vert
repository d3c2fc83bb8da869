#version 330 core
// Plays a baked animation: the surface at `seconds` from a stacked float position map that `korvel
// animate` wrote (GL_RGB32F, nearest filtering, no mipmaps), C columns wide and count * R rows tall.
// No vertex attributes: draw GL_TRIANGLES with 6 * C * (R - 1) vertices and an empty vertex array
// object bound. The uniforms are the sidecar's "frames" object.

uniform sampler2D frames;     // NAME.exr
uniform int rowsPerFrame;     // frames.rows_per_frame
uniform int frameCount;       // frames.count
uniform float fps;            // frames.fps
uniform bool loops;           // frames.loop
uniform float seconds;        // since the first keyframe
uniform mat4 modelViewProjection;

out vec3 modelPosition;

// The two triangles of the quad between columns j, j + 1 and rows r, r + 1, as (column, row) steps.
const ivec2 kCorners[6] = ivec2[6](ivec2(0, 0), ivec2(0, 1), ivec2(1, 1),
                                   ivec2(0, 0), ivec2(1, 1), ivec2(1, 0));

// Frame f fills rows f * R to f * R + R - 1; within it, rows run as in a still map.
vec3 FramePoint(int frame, ivec2 texel) {
  return texelFetch(frames, ivec2(texel.x, frame * rowsPerFrame + texel.y), 0).rgb;
}

// A frame number wrapped around a loop, or held at the ends of an animation that stops.
int FrameIndex(int frame) {
  if (loops) return ((frame % frameCount) + frameCount) % frameCount;
  return clamp(frame, 0, frameCount - 1);
}

void main() {
  int columns = textureSize(frames, 0).x;
  int quad = gl_VertexID / 6;
  ivec2 corner = kCorners[gl_VertexID % 6];
  int column = (quad % columns + corner.x) % columns;  // the seam wraps to column 0
  int row = quad / columns + corner.y;

  // Between two frames, a straight blend of both: exact for a linear animation within a keyframe span.
  float position = seconds * fps;
  int frame = int(floor(position));
  vec3 here = FramePoint(FrameIndex(frame), ivec2(column, row));
  vec3 next = FramePoint(FrameIndex(frame + 1), ivec2(column, row));
  modelPosition = mix(here, next, position - float(frame));
  gl_Position = modelViewProjection * vec4(modelPosition, 1.0);
}
