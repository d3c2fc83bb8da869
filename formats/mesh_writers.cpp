/*
 * Writes a surface grid as a mesh file. Each writer builds the mesh through SurfaceOrNothing,
 * refuses with kNoSurfaceReason when it has no triangles, and otherwise passes the encoded bytes
 * to WriteFileAtomically. The GLB writer also encodes the grid's position texels as an 8-bit PNG
 * first.
 */
#include "formats/mesh_writers.h"

#include <optional>

#include "formats/mesh_gltf.h"
#include "formats/mesh_obj.h"
#include "formats/mesh_ply.h"
#include "formats/texture_writers.h"

namespace korvel {
namespace {

// The mesh, or the failure that names path when the profile encloses nothing to draw.
std::optional<Mesh> SurfaceOrNothing(const SurfaceGrid& grid, const MeshOptions& options) {
  Mesh mesh = SurfaceMesh(grid, options);
  // An empty triangle list is the only sign that the profile encloses no surface.
  if (mesh.Triangles.empty()) return std::nullopt;
  return mesh;
}

SaveOutcome NoSurface(const QString& path) {
  return SaveFailure(path, QString::fromLatin1(kNoSurfaceReason));
}

}  // namespace

SaveOutcome WriteObjFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path) {
  const std::optional<Mesh> mesh = SurfaceOrNothing(grid, options);
  return mesh ? WriteFileAtomically(ObjBytes(*mesh), path) : NoSurface(path);
}

SaveOutcome WritePlyFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path) {
  const std::optional<Mesh> mesh = SurfaceOrNothing(grid, options);
  return mesh ? WriteFileAtomically(PlyBytes(*mesh), path) : NoSurface(path);
}

SaveOutcome WriteGlbFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path) {
  const std::optional<Mesh> mesh = SurfaceOrNothing(grid, options);
  if (!mesh) return NoSurface(path);
  QString error;
  const QByteArray png = PngBytes(EightBitImage(PositionTexels(grid)), &error);
  // PngBytes returns empty bytes and fills error when encoding fails, so emptiness is the failure
  // test.
  if (png.isEmpty()) return SaveFailure(path, error);
  const std::optional<QByteArray> glb = GlbBytes(*mesh, png);
  // A glTF failure is reported only after the PNG succeeded, and nothing is written.
  if (!glb) return SaveFailure(path, QStringLiteral("the glTF library could not encode the mesh"));
  return WriteFileAtomically(*glb, path);
}

}  // namespace korvel
