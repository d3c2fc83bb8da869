// Rebuilds the surface of revolution from a KORVEL position map and lights it as KORVEL's preview does.
// The mesh is a grid of texel coordinates, one vertex per texel, VERTEX.xy = (column, row) with row 0
// the map's top row; main.gd builds it from the map's size and fills the uniforms from its sidecar.
//
// The pitfall: never read an 8-bit map from the texture Godot makes of it. Godot 3 (GLES3) keeps an
// 8-bit RGB or RGBA image in an sRGB texture and relies on the driver to skip the sRGB decode. texelFetch
// returns sRGB-decoded values all the same (128 comes back as 55), and the decode below draws a distorted
// lump; with Mesa (measured with llvmpipe) textureLod comes back decoded too. So main.gd converts every
// map to Image.FORMAT_RGBF before making the texture: float texels come back as they are, by either read.
// This shader reads them with textureLod at texel centres.
shader_type spatial;
render_mode unshaded, cull_disabled;

uniform sampler2D position_map;
// axis = axis_offset + stored.r * red_axes + stored.g * green_axes + stored.b * blue_axes: each channel's
// scale on the axis the sidecar names for it.
uniform vec3 red_axes;
uniform vec3 green_axes;
uniform vec3 blue_axes;
uniform vec3 axis_offset;
// What the stored value 1.0 reads as: 255 for an 8-bit map, 1 for a float one.
uniform float stored_range = 1.0;
// The angle between two columns, for the normals.
uniform float angle_step;
// Reads with texelFetch instead: harmless on a float texture, wrong on an 8-bit one (main.gd's --fetch-texels).
uniform bool fetch_texels = false;

varying vec3 model_position;
varying vec3 model_normal;

// The model-space point a texel holds.
vec3 ModelPoint(ivec2 texel) {
	ivec2 size = textureSize(position_map, 0);
	vec3 stored;
	if (fetch_texels) {
		stored = texelFetch(position_map, texel, 0).rgb;
	} else {
		stored = textureLod(position_map, (vec2(texel) + 0.5) / vec2(size), 0.0).rgb;
	}
	stored *= stored_range;
	return axis_offset + stored.r * red_axes + stored.g * green_axes + stored.b * blue_axes;
}

// Column 0 (angle 0) holds the profile point: (radius, height).
vec2 ProfilePoint(int row) {
	return ModelPoint(ivec2(0, row)).xy;
}

// The unit vector from row's profile point to the nearest row's in the direction step (+1 down the map,
// towards the previous point; -1 up, towards the next) whose point differs; none if none does.
vec2 DirectionTo(int row, int step, int rows) {
	vec2 here = ProfilePoint(row);
	for (int other = row + step; other >= 0 && other < rows; other += step) {
		vec2 there = ProfilePoint(other);
		if (there != here) {
			return normalize(there - here);
		}
	}
	return vec2(0.0);
}

void vertex() {
	ivec2 texel = ivec2(round(VERTEX.xy));
	int rows = textureSize(position_map, 0).y;

	// The profile's tangent at this row, turned a quarter clockwise: the line of the outward normal, its
	// sign left to the two-sided lighting. Then turned about the axis to the column's angle.
	vec2 incoming = -DirectionTo(texel.y, 1, rows);
	vec2 onward = DirectionTo(texel.y, -1, rows);
	vec2 tangent = incoming + onward;
	if (dot(tangent, tangent) <= 1e-5) {
		tangent = dot(onward, onward) > 0.0 ? onward : incoming;
	}
	if (dot(tangent, tangent) <= 1e-5) {
		tangent = vec2(0.0, 1.0);
	}
	vec2 normal = normalize(vec2(tangent.y, -tangent.x));
	float angle = float(texel.x) * angle_step;
	model_normal = vec3(normal.x * cos(angle), normal.y, normal.x * sin(angle));

	model_position = ModelPoint(texel);
	VERTEX = model_position;
}

// KORVEL's preview lighting (two-sided: the normal turned towards the eye first, so the inside of an open
// vessel is lit like the outside), written out as it is: main.gd keeps the viewport's 3-D picture linear.
void fragment() {
	vec3 toward_key_light = vec3(-0.48, 0.64, 0.60);
	vec3 toward_fill_light = vec3(0.48, -0.36, -0.80);
	vec3 light = vec3(0.16, 0.17, 0.20);
	float length_squared = dot(model_normal, model_normal);
	if (length_squared > 0.0) {
		vec3 normal = model_normal / sqrt(length_squared);
		// The surface sits at the origin unturned, so the camera's world position is its model position.
		if (dot(normal, CAMERA_MATRIX[3].xyz - model_position) < 0.0) {
			normal = -normal;
		}
		light += vec3(0.78, 0.76, 0.70) * max(dot(normal, toward_key_light), 0.0);
		light += vec3(0.30, 0.32, 0.38) * max(dot(normal, toward_fill_light), 0.0);
	}
	ALBEDO = vec3(0.86, 0.74, 0.58) * light;
}
