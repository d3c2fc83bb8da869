"""Runs inside Blender: installs and enables the add-on as docs/blender.md says, imports a table of inputs
and holds each object to `korvel mesh --exact --caps` of the same input. Any failure raises, so
`blender --python-exit-code 1` fails.

    blender -b --factory-startup --python-exit-code 1 --python import_test.py -- KORVEL ADDON SCRATCH
"""

import subprocess
import sys
from pathlib import Path

import addon_utils
import bpy
import numpy as np
from mathutils import Vector

korvel_binary, addon, scratch = sys.argv[sys.argv.index("--") + 1:]
scratch = Path(scratch)
samples = Path(addon).parents[1] / "profiles"

# Model space from a texel as Blender reads it (0..1 for PNGs), and how far that may be from the exact point.
EIGHT_BIT = (lambda p: np.stack([p[:, 0] * 255 - 128, 255 - p[:, 2] * 255, p[:, 1] * 255 - 128], 1), 0.5 + 1e-4)
SIXTEEN_BIT = (lambda p: np.stack([p[:, 0] * 65535 / 256 - 128, 255 - p[:, 2] * 65535 / 256,
                                   p[:, 1] * 65535 / 256 - 128], 1), 1 / 256 + 1e-4)
FLOAT = (lambda p: p[:, :3], 1e-4)

# name -> (the korvel texture options that make the map, or None for the document itself; the input; its decoding)
INPUTS = {
    "8-bit map": (["--sidecar"], "vase.png", EIGHT_BIT),
    "png16 map": (["--format", "png16"], "goblet.png", SIXTEEN_BIT),
    "exr map": (["--normals"], "bell.exr", FLOAT),
    "grid map": (["--rows", "48", "--columns", "80", "--smooth", "--sidecar"], "cup.exr", FLOAT),
    "document": (None, "spindle.korvel", FLOAT),
}


def korvel(*arguments):
    subprocess.run([korvel_binary, *map(str, arguments)], check=True, cwd=scratch)


def reference(path):
    """Vertices, triangles (position indices) and per-corner normals of `korvel mesh --exact --caps`."""
    korvel("mesh", path, "-o", "reference.obj", "--exact", "--caps")
    vertices, normals, triangles, corner_normals = [], [], [], []
    for line in (scratch / "reference.obj").read_text().splitlines():
        kind, *fields = line.split() or [""]
        if kind == "v":
            vertices.append([float(f) for f in fields])
        elif kind == "vn":
            normals.append([float(f) for f in fields])
        elif kind == "f":
            corners = [f.split("/") for f in fields]
            triangles.append([int(c[0]) - 1 for c in corners])
            corner_normals += [normals[int(c[2]) - 1] for c in corners]
    return np.array(vertices), np.array(triangles), np.array(corner_normals)


def cap_centres(co, faces):
    """Vertices on the axis whose neighbours all share their height: the centres of flat caps."""
    centres = []
    for v in np.flatnonzero((co[:, 0] == 0) & (co[:, 2] == 0)):
        neighbours = faces[(faces == v).any(axis=1)].ravel()
        if np.all(co[neighbours, 1] == co[v, 1]):
            centres.append(v)
    return centres


def check(name, path, decoding):
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(f"{name}: {what}")

    result = bpy.ops.import_scene.korvel(filepath=str(path))
    expect(result == {"FINISHED"}, f"the import returned {result}")
    obj = bpy.context.view_layer.objects.active
    mesh = obj.data
    vertices, triangles, normals = reference(path)

    co = np.empty(3 * len(mesh.vertices))
    mesh.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3)
    expect(co.shape == vertices.shape, f"{len(co)} vertices, korvel mesh has {len(vertices)}")
    faces = np.array([p.vertices[:] for p in mesh.polygons])
    expect(faces.shape == triangles.shape, f"{len(faces)} faces, korvel mesh has {len(triangles)}")
    if failures:
        return failures
    expect(np.abs(co - vertices).max() <= 1e-5, f"a vertex is {np.abs(co - vertices).max()} from korvel mesh's")
    expect((faces == triangles).all(), "the faces join other vertices than korvel mesh's")

    # Closed: every edge between exactly two faces. Outward: the enclosed volume is positive and every
    # corner's normal is korvel's.
    edges = {}
    for face in faces:
        for a, b in zip(face, np.roll(face, -1)):
            key = (min(a, b), max(a, b))
            edges[key] = edges.get(key, 0) + 1
    expect(all(count == 2 for count in edges.values()), f"{sum(c != 2 for c in edges.values())} open or shared edges")
    a, b, c = (co[faces[:, k]] for k in range(3))
    expect(np.einsum("ij,ij->i", a, np.cross(b, c)).sum() > 0, "the faces wind inwards")
    mesh.calc_normals_split()
    loop_normals = np.empty(3 * len(mesh.loops))
    mesh.loops.foreach_get("normal", loop_normals)
    # Blender stores custom normals packed, to about 1e-3.
    agreement = np.einsum("ij,ij->i", loop_normals.reshape(-1, 3), normals).min()
    expect(agreement > 0.99999, f"a corner's normal is {np.degrees(np.arccos(min(agreement, 1))):.3f} degrees off korvel's")
    expect(all(p.use_smooth for p in mesh.polygons), "not smooth shaded")

    # The object stands Z up: model y is world z.
    top = co[co[:, 1].argmax()]
    world = obj.matrix_world @ Vector(top)
    expect(abs(world.z - top[1] * obj.scale[0]) < 1e-6, "model y is not world z")

    # Texture coordinates on texel centres of the attached map, read as stored.
    material = mesh.materials[0]
    node = next(n for n in material.node_tree.nodes if n.type == "TEX_IMAGE")
    image = node.image
    expect(image.colorspace_settings.name == "Non-Color", f"the map is read as {image.colorspace_settings.name}")
    expect(node.interpolation == "Closest", f"the map is sampled {node.interpolation}")
    columns, rows = image.size
    uv = np.empty(2 * len(mesh.loops))
    mesh.uv_layers.active.data.foreach_get("uv", uv)
    texel = uv.reshape(-1, 2) * [columns, rows] - 0.5
    expect(np.abs(texel - np.round(texel)).max() < 1e-3, "a texture coordinate is off its texel's centre")
    # And on its own vertex's texel, the seam's second side wrapping round: the map decodes to the vertex.
    # The flat caps' centres are no texel's point.
    column, row = (np.round(texel).astype(int) % [columns, rows]).T
    pixels = np.empty(4 * columns * rows, dtype=np.float32)
    image.pixels.foreach_get(pixels)
    decode, tolerance = decoding
    decoded = decode(pixels.reshape(rows, columns, 4)[row, column].astype(float))
    corners = co[faces.ravel()]
    on_surface = ~np.isin(faces.ravel(), cap_centres(co, faces))
    error = np.abs(decoded - corners)[on_surface].max()
    expect(error <= tolerance, f"a corner's texel decodes {error} from its vertex")
    print(f"{name}: {len(co)} vertices, {len(faces)} faces, {rows} x {columns} map, closed, outward")
    return failures


def main():
    bpy.ops.preferences.addon_install(filepath=addon)
    bpy.ops.preferences.addon_enable(module="korvel_blender")
    assert addon_utils.check("korvel_blender")[1], "the add-on is not enabled"
    menu = bpy.types.TOPBAR_MT_file_import._dyn_ui_initialize()
    assert sys.modules["korvel_blender"].menu_import in menu, "File > Import has no KORVEL entry"
    failures = []
    for name, (options, output, decoding) in INPUTS.items():
        stem = output.split(".")[0]
        if options is None:
            path = samples / output
        else:
            korvel("texture", samples / f"{stem}.korvel", "-o", output, *options)
            path = scratch / output
        failures += check(name, path, decoding)
    if failures:
        raise AssertionError("\n".join(failures))
    print(f"blender import: all {len(INPUTS)} inputs match korvel mesh --exact --caps")


main()
