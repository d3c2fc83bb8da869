#include "formats/mesh_obj.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace korvel {
namespace {

// The map's column count in the words of the seam, so the default map's header reads as it always has.
std::string Header(int columns) {
  const std::string c = std::to_string(columns);
  return "# Surface of revolution on a " + c + "-column position map: Y up, units of profile-canvas pixels.\n"
         "# vt sits on texel centres; the seam's far side has u = " + c + ".5/" + c +
         ", which a repeating sampler wraps to column 0.\n"
         "o surface\n";
}
constexpr qsizetype kMaxNumber = 20;  // a space, a sign, 8 + 7 digits and the point; or a float's shortest text
constexpr double kDecimals = 1e7;
constexpr qsizetype kMaxIndex = 11;   // a separator and ten digits

// Writes into a buffer sized for the longest possible text: a mesh is some 100,000 numbers, and
// growing a string for each costs more than formatting it.
class Cursor {
 public:
  explicit Cursor(char* at) : at_(at) {}
  void Text(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Char(char c) { *at_++ = c; }
  // Fixed point with 7 decimals, trailing zeros dropped: finer than a 32-bit float's spacing over the
  // mesh's range (what readers keep), exact for texel centres, and several times faster than the
  // shortest round-trip text.
  void Number(double value) {
    *at_++ = ' ';
    const double scaled = std::nearbyint(value * kDecimals);
    if (!(std::abs(scaled) < 1e15)) {
      at_ = std::to_chars(at_, at_ + kMaxNumber, static_cast<float>(value)).ptr;
      return;
    }
    auto fixed = static_cast<int64_t>(scaled);
    if (fixed < 0) {
      *at_++ = '-';
      fixed = -fixed;
    }
    at_ = std::to_chars(at_, at_ + kMaxNumber, fixed / static_cast<int64_t>(kDecimals)).ptr;
    int64_t fraction = fixed % static_cast<int64_t>(kDecimals);
    if (fraction == 0) return;
    *at_++ = '.';
    for (int k = 6; k >= 0; --k, fraction /= 10) at_[k] = static_cast<char>('0' + fraction % 10);
    at_ += 7;
    while (at_[-1] == '0') --at_;
  }
  void Vector(std::string_view tag, const Vec3& v) {
    Text(tag);
    Number(v.X);
    Number(v.Y);
    Number(v.Z);
    Char('\n');
  }
  void Index(char separator, uint32_t zeroBased) {
    *at_++ = separator;
    at_ = std::to_chars(at_, at_ + kMaxIndex, uint64_t{zeroBased} + 1).ptr;
  }
  char* At() const { return at_; }

 private:
  char* at_;
};

}  // namespace

QByteArray ObjBytes(const Mesh& mesh) {
  const std::string header = Header(mesh.Columns);
  const qsizetype vectors = static_cast<qsizetype>(mesh.Positions.size() + mesh.Normals.size());
  const qsizetype bound = static_cast<qsizetype>(header.size()) + vectors * (3 + 3 * kMaxNumber) +
                          static_cast<qsizetype>(mesh.TexCoords.size()) * (3 + 2 * kMaxNumber) +
                          static_cast<qsizetype>(mesh.Triangles.size()) * (2 + 9 * kMaxIndex);
  QByteArray bytes(bound, Qt::Uninitialized);
  Cursor out(bytes.data());
  out.Text(header);
  for (const Vec3& p : mesh.Positions) out.Vector("v", p);
  for (const TexCoord& uv : mesh.TexCoords) {
    out.Text("vt");
    out.Number(uv.U);
    out.Number(1 - uv.V);
    out.Char('\n');
  }
  for (const Vec3& n : mesh.Normals) out.Vector("vn", n);
  for (const MeshTriangle& triangle : mesh.Triangles) {
    out.Char('f');
    for (const MeshCorner& corner : triangle) {
      out.Index(' ', corner.Position);
      out.Index('/', corner.TexCoord);
      out.Index('/', corner.Normal);
    }
    out.Char('\n');
  }
  bytes.truncate(out.At() - bytes.constData());
  return bytes;
}

}  // namespace korvel
