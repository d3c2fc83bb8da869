"""File > Import > KORVEL: a profile document, profile text or a map KORVEL wrote, as a mesh on the map's grid.

The reading, the grid and the mesh come from the korvel Python module; this add-on only hands them to
Blender. The mesh keeps KORVEL's model space (Y up, canvas pixels) and the object turns it Z up and
scales it to metres, so the mesh data is exactly what `korvel mesh --exact` writes.
"""

import math
import os

import bpy
import korvel
import numpy as np
from bpy.props import BoolProperty, FloatProperty, StringProperty
from bpy_extras.io_utils import ImportHelper

bl_info = {
    "name": "KORVEL",
    "author": "KORVEL authors",
    "version": (1, 0, 2),
    "blender": (3, 4, 0),
    "location": "File > Import > KORVEL",
    "description": "Surfaces of revolution from KORVEL profiles and position maps",
    "category": "Import-Export",
}


def map_image(profile, name):
    """The map the object was made from: the file itself, or for a document its float position map."""
    if profile.kind == "map":
        image = bpy.data.images.load(profile.path, check_existing=True)
    else:
        values = korvel.position_map(profile)
        rows, columns = values.shape[:2]
        image = bpy.data.images.new(name, columns, rows, alpha=False, float_buffer=True)
        rgba = np.ones((rows, columns, 4), dtype=np.float32)
        rgba[:, :, :3] = values[::-1]  # Blender's rows run bottom up
        image.pixels.foreach_set(rgba.ravel())
        image.pack()
    # Positions, not colours: read as stored, one texel at a time.
    image.colorspace_settings.name = "Non-Color"
    return image


def map_material(image, name):
    material = bpy.data.materials.new(name)
    material.use_nodes = True
    node = material.node_tree.nodes.new("ShaderNodeTexImage")
    node.image = image
    node.interpolation = "Closest"
    node.extension = "REPEAT"  # the seam's texture coordinates run past u = 1 onto column 0
    node.label = "KORVEL position map"
    return material


def surface_mesh(profile, name, caps):
    surface = korvel.mesh(profile, caps=caps, exact=True)
    mesh = bpy.data.meshes.new(name)
    triangles = surface["triangles"]
    mesh.vertices.add(len(surface["vertices"]))
    mesh.vertices.foreach_set("co", surface["vertices"].astype(np.float32).ravel())
    mesh.loops.add(triangles.size)
    mesh.loops.foreach_set("vertex_index", triangles.astype(np.int32).ravel())
    mesh.polygons.add(len(triangles))
    mesh.polygons.foreach_set("loop_start", np.arange(0, triangles.size, 3, dtype=np.int32))
    mesh.polygons.foreach_set("loop_total", np.full(len(triangles), 3, dtype=np.int32))
    mesh.polygons.foreach_set("use_smooth", np.ones(len(triangles), dtype=bool))
    uvs = surface["uvs"][surface["uv_indices"].ravel()].copy()
    uvs[:, 1] = 1.0 - uvs[:, 1]  # KORVEL counts v from the map's top row, Blender from its bottom
    mesh.uv_layers.new(name="UVMap").data.foreach_set("uv", uvs.astype(np.float32).ravel())
    mesh.update()
    mesh.validate()
    mesh.use_auto_smooth = True
    mesh.normals_split_custom_set(surface["normals"][surface["normal_indices"].ravel()].tolist())
    return mesh


class IMPORT_SCENE_OT_korvel(bpy.types.Operator, ImportHelper):
    """Import a KORVEL profile or position map as a surface of revolution"""

    bl_idname = "import_scene.korvel"
    bl_label = "Import KORVEL"
    bl_options = {"REGISTER", "UNDO"}

    filename_ext = ".korvel"
    filter_glob: StringProperty(default="*.korvel;*.txt;*.bmp;*.png;*.exr", options={"HIDDEN"})
    caps: BoolProperty(name="Close ends", description="Close ends that are off the axis with a flat fan",
                       default=True)
    scale: FloatProperty(name="Scale", description="Metres per canvas pixel", default=0.01, min=1e-6)

    def execute(self, context):
        try:
            profile = korvel.read(self.filepath)
            name = os.path.splitext(os.path.basename(self.filepath))[0]
            mesh = surface_mesh(profile, name, self.caps)
            mesh.materials.append(map_material(map_image(profile, name), name))
        except (OSError, ValueError) as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        obj = bpy.data.objects.new(name, mesh)
        obj.rotation_euler = (math.pi / 2, 0, 0)  # Y up to Z up
        obj.scale = (self.scale,) * 3
        context.collection.objects.link(obj)
        for other in context.selected_objects:
            other.select_set(False)
        obj.select_set(True)
        context.view_layer.objects.active = obj
        return {"FINISHED"}


def menu_import(self, context):
    self.layout.operator(IMPORT_SCENE_OT_korvel.bl_idname, text="KORVEL (.korvel, .txt, maps)")


def register():
    bpy.utils.register_class(IMPORT_SCENE_OT_korvel)
    bpy.types.TOPBAR_MT_file_import.append(menu_import)


def unregister():
    bpy.types.TOPBAR_MT_file_import.remove(menu_import)
    bpy.utils.unregister_class(IMPORT_SCENE_OT_korvel)
