#include "formats/mesh_obj.h"

#include <charconv>

namespace korvel {
namespace {

// Appends through a stack buffer: a mesh of 64 rings is about 25,000 numbers.
class ObjText {
 public:
  explicit ObjText(qsizetype expectedBytes) { bytes_.reserve(expectedBytes); }

  void Text(const char* text) { bytes_.append(text); }

  void Number(double value) {
    char buffer[32];
    // Readers keep 32-bit floats; the shortest text of the float is all they can use.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    bytes_.append(' ');
    bytes_.append(buffer, result.ptr - buffer);
  }

  void Index(uint32_t zeroBased) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, zeroBased + 1);
    bytes_.append(buffer, result.ptr - buffer);
  }

  QByteArray Take() { return std::move(bytes_); }

 private:
  QByteArray bytes_;
};

}  // namespace

QByteArray ObjBytes(const Mesh& mesh) {
  const qsizetype numbers = static_cast<qsizetype>(3 * mesh.Positions.size() + 3 * mesh.Normals.size() +
                                                    2 * mesh.TexCoords.size() + 9 * mesh.Triangles.size());
  ObjText obj(numbers * 10 + 256);
  obj.Text("# Surface of revolution on a 64-column position map: Y up, units of profile-canvas pixels.\n"
           "# vt sits on texel centres; the seam's far side has u = 64.5/64, which a repeating sampler wraps to column 0.\n"
           "o surface\n");
  for (const Vec3& p : mesh.Positions) {
    obj.Text("v");
    obj.Number(p.X);
    obj.Number(p.Y);
    obj.Number(p.Z);
    obj.Text("\n");
  }
  for (const TexCoord& uv : mesh.TexCoords) {
    obj.Text("vt");
    obj.Number(uv.U);
    obj.Number(1 - uv.V);
    obj.Text("\n");
  }
  for (const Vec3& n : mesh.Normals) {
    obj.Text("vn");
    obj.Number(n.X);
    obj.Number(n.Y);
    obj.Number(n.Z);
    obj.Text("\n");
  }
  for (const MeshTriangle& triangle : mesh.Triangles) {
    obj.Text("f");
    for (const MeshCorner& corner : triangle) {
      obj.Text(" ");
      obj.Index(corner.Position);
      obj.Text("/");
      obj.Index(corner.TexCoord);
      obj.Text("/");
      obj.Index(corner.Normal);
    }
    obj.Text("\n");
  }
  return obj.Take();
}

}  // namespace korvel
