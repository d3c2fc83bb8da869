# Shows a KORVEL position map as the lit surface it encodes: drag to orbit, the wheel zooms.
#
#   godot3 --path examples/godot -- --map MAP [--yaw DEGREES] [--pitch DEGREES] [--distance D]
#                                    [--output PICTURE.png] [--keep-format] [--fetch-texels]
#
# MAP is an 8-bit PNG or BMP, or an EXR, that korvel texture wrote; its sidecar MAP.json, when beside it,
# says how to decode it and on which grid, and without one it must be a default map 64 texels wide. A
# relative MAP is taken from the folder godot3 was started in. The view is KORVEL's orbit view (yaw 0
# looks from +z, distance 1 fits the canvas volume). --output renders one frame, saves it and quits.
# --keep-format makes the texture of the image as loaded (8 bits for a PNG or BMP), --fetch-texels has the
# shader read it with texelFetch: together they show the pitfall position_map.shader describes.
extends Spatial

# KORVEL's orbit camera: it circles the middle of the canvas volume, within the sphere that holds it.
const ORBIT_TARGET = Vector3(0, 127.5, 0)
const FRAME_RADIUS = 180.0
const VERTICAL_FIELD_OF_VIEW = 35.0
# The default map's columns, when no sidecar says otherwise.
const DEFAULT_COLUMNS = 64
const DEFAULT_ANGLE_STEP = 6.28318 / 64
# What the stored value 1.0 reads as, by the sidecar's sample_type. Godot 3 reads 16-bit PNGs as 8 bits.
const STORED_RANGE = {"uint8": 255.0, "float32": 1.0}
const AXES = {"x": Vector3(1, 0, 0), "y": Vector3(0, 1, 0), "z": Vector3(0, 0, 1)}
const FLOAT_FORMATS = [Image.FORMAT_RGBF, Image.FORMAT_RGBAF, Image.FORMAT_RGBH, Image.FORMAT_RGBAH]

var yaw = 25.0
var pitch = 20.0
var distance = 1.0

onready var surface = $Surface
onready var camera = $Camera


func _ready():
	var options = parse_options(OS.get_cmdline_args())
	if not options.has("map"):
		return fail("no map given: godot3 --path examples/godot -- --map MAP")
	yaw = float(options.get("yaw", yaw))
	pitch = float(options.get("pitch", pitch))
	distance = float(options.get("distance", distance))
	var problem = show_map(shell_path(options["map"]), options.has("keep-format"), options.has("fetch-texels"))
	if problem != "":
		return fail(problem)
	place_camera()
	if options.has("output"):
		save_picture(options["output"])


# --name value pairs, and --name alone for a switch.
func parse_options(arguments):
	var options = {}
	var name = ""
	for argument in arguments:
		if argument.begins_with("--") and argument.length() > 2:
			name = argument.substr(2, argument.length() - 2)
			options[name] = true
		elif name != "":
			options[name] = argument
			name = ""
	return options


# Godot runs in the project's folder, so a relative path is resolved against the shell's.
func shell_path(path):
	if path.is_abs_path():
		return path
	return OS.get_environment("PWD").plus_file(path)


func fail(message):
	printerr("korvel example: ", message)
	get_tree().quit(1)


# Loads the map and its sidecar and puts the surface on screen; returns what went wrong, or "".
func show_map(path, keep_format, fetch_texels):
	var image = Image.new()
	if image.load(path) != OK:
		return "cannot read the map " + path
	var decode = {}
	var sidecar_path = path + ".json"
	if File.new().file_exists(sidecar_path):
		decode = sidecar_decode(sidecar_path, image)
	else:
		decode = default_decode(image)
	if decode.has("problem"):
		return path + ": " + decode["problem"]

	# Godot would read an 8-bit texture sRGB-decoded (position_map.shader says more); float texels are read
	# as they are. EXR maps load as half floats already.
	if not keep_format:
		image.convert(Image.FORMAT_RGBF)
	# No filtering, no mipmaps, no repeat, no sRGB conversion: a texel is a coordinate.
	var texture = ImageTexture.new()
	texture.create_from_image(image, 0)
	var material = surface.material_override
	material.set_shader_param("position_map", texture)
	for name in ["red_axes", "green_axes", "blue_axes", "axis_offset", "stored_range", "angle_step"]:
		material.set_shader_param(name, decode[name])
	material.set_shader_param("fetch_texels", fetch_texels)
	surface.mesh = texel_grid(image.get_width(), image.get_height())
	# KORVEL's colours as they are, with no sRGB conversion, as its preview shows them.
	get_viewport().keep_3d_linear = true
	return ""


# The decode the sidecar gives: each channel's axis, offset and scale, the stored values' range and the
# grid's angle step.
func sidecar_decode(sidecar_path, image):
	var file = File.new()
	if file.open(sidecar_path, File.READ) != OK:
		return {"problem": "cannot read its sidecar"}
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK or typeof(parsed.result) != TYPE_DICTIONARY:
		return {"problem": "its sidecar is not JSON: " + parsed.error_string}
	var sidecar = parsed.result
	for field in ["sample_type", "width", "height", "columns", "channels"]:
		if not sidecar.has(field):
			return {"problem": "its sidecar has no " + field}
	if not STORED_RANGE.has(sidecar["sample_type"]):
		return {"problem": "Godot 3 reads PNGs at 8 bits: use an 8-bit PNG or an EXR map, not %s" % sidecar["sample_type"]}
	if sidecar["width"] != float(image.get_width()) or sidecar["height"] != float(image.get_height()):
		return {"problem": "its sidecar describes a map of another size"}
	var decode = {"red_axes": Vector3(), "green_axes": Vector3(), "blue_axes": Vector3(), "axis_offset": Vector3(),
			"stored_range": STORED_RANGE[sidecar["sample_type"]], "angle_step": sidecar["columns"]["angle_step"]}
	var names = {"R": "red_axes", "G": "green_axes", "B": "blue_axes"}
	for channel in sidecar["channels"]:
		if not names.has(channel["channel"]) or not AXES.has(channel["axis"]):
			return {"problem": "its sidecar names an unknown channel or axis"}
		var axis = AXES[channel["axis"]]
		decode[names[channel["channel"]]] = axis * channel["scale"]
		decode["axis_offset"] += axis * channel["offset"]
	return decode


# A map without its sidecar is a default map: 64 columns, and the editor's 8-bit layout (x = R - 128,
# y = 255 - B, z = G - 128) or, in a float map, x, y and z as they are.
func default_decode(image):
	if image.get_width() != DEFAULT_COLUMNS:
		return {"problem": "a map without its sidecar must be 64 texels wide"}
	if image.get_format() in FLOAT_FORMATS:
		return {"red_axes": Vector3(1, 0, 0), "green_axes": Vector3(0, 1, 0), "blue_axes": Vector3(0, 0, 1),
				"axis_offset": Vector3(), "stored_range": 1.0, "angle_step": DEFAULT_ANGLE_STEP}
	return {"red_axes": Vector3(1, 0, 0), "green_axes": Vector3(0, 0, 1), "blue_axes": Vector3(0, -1, 0),
			"axis_offset": Vector3(-128, 255, -128), "stored_range": 255.0, "angle_step": DEFAULT_ANGLE_STEP}


# One vertex per texel at (column, row, 0), and two triangles per cell, the last column joined back to
# the first. The shader moves every vertex to its surface point, so the mesh's own bounds say nothing:
# it is culled against the canvas volume instead.
func texel_grid(columns, rows):
	var vertices = PoolVector3Array()
	for row in range(rows):
		for column in range(columns):
			vertices.append(Vector3(column, row, 0))
	var indices = PoolIntArray()
	for band in range(rows - 1):
		for column in range(columns):
			var corner = band * columns + column
			var beside = band * columns + (column + 1) % columns
			indices.append(corner)
			indices.append(corner + columns)
			indices.append(beside + columns)
			indices.append(corner)
			indices.append(beside + columns)
			indices.append(beside)
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = vertices
	arrays[Mesh.ARRAY_INDEX] = indices
	var mesh = ArrayMesh.new()
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	mesh.custom_aabb = AABB(Vector3(-128, 0, -128), Vector3(256, 256, 256))
	return mesh


# KORVEL's orbit camera for this view and the window's shape: at distance 1 the frame sphere just fits
# the narrower field of view.
func place_camera():
	var size = get_viewport().size
	var aspect = size.x / size.y
	var half_tangent = tan(deg2rad(VERTICAL_FIELD_OF_VIEW) / 2) * min(aspect, 1.0)
	var framing = FRAME_RADIUS / sin(atan(half_tangent))
	var away = max(clamp(distance, 0.35, 4.0) * framing, FRAME_RADIUS * 1.05)
	var turn = deg2rad(yaw)
	var tilt = deg2rad(clamp(pitch, -89.0, 89.0))
	var eye = ORBIT_TARGET + away * Vector3(cos(tilt) * sin(turn), sin(tilt), cos(tilt) * cos(turn))
	camera.fov = VERTICAL_FIELD_OF_VIEW
	camera.near = away - FRAME_RADIUS
	camera.far = away + FRAME_RADIUS
	camera.look_at_from_position(eye, ORBIT_TARGET, Vector3.UP)


func _unhandled_input(event):
	if event is InputEventMouseMotion and event.button_mask & BUTTON_MASK_LEFT:
		yaw = fmod(yaw - event.relative.x * 0.4, 360.0)
		pitch = clamp(pitch + event.relative.y * 0.4, -89.0, 89.0)
		place_camera()
	elif event is InputEventMouseButton and event.pressed and event.button_index in [BUTTON_WHEEL_UP, BUTTON_WHEEL_DOWN]:
		distance = clamp(distance * (0.9 if event.button_index == BUTTON_WHEEL_UP else 1.1), 0.35, 4.0)
		place_camera()


# Waits until a frame has been drawn, then saves the viewport's picture (stored bottom row first) and quits.
func save_picture(path):
	yield(VisualServer, "frame_post_draw")
	var picture = get_viewport().get_texture().get_data()
	picture.flip_y()
	if picture.save_png(shell_path(path)) != OK:
		return fail("cannot write " + path)
	get_tree().quit(0)
