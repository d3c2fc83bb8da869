#include "formats/mesh_obj.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/surface_grid.h"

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
constexpr qsizetype kMaxIndex = 11;   // a separator and ten digits; at least the eight bytes WriteFaces copies

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";


// Writes into a buffer sized for the longest possible text: a mesh is some 100,000 numbers, and
// growing a string for each costs more than formatting it.
char* Pair(char* at, uint32_t twoDigits) {
  std::memcpy(at, kDigitPairs + 2 * twoDigits, 2);
  return at + 2;
}

// A mesh's coordinates are below 1000; larger ones take the general path.
char* Whole(char* at, int64_t whole) {
  if (whole < 10) {
    *at = static_cast<char>('0' + whole);
    return at + 1;
  }
  if (whole < 100) return Pair(at, static_cast<uint32_t>(whole));
  if (whole < 1000) {
    *at = static_cast<char>('0' + whole / 100);
    return Pair(at + 1, static_cast<uint32_t>(whole % 100));
  }
  return std::to_chars(at, at + kMaxNumber, whole).ptr;
}

// Fixed point with 7 decimals, trailing zeros dropped: finer than a 32-bit float's spacing over the
// mesh's range (what readers keep), exact for texel centres, and several times faster than the
// shortest round-trip text. Through a local pointer: writes through a member could alias it.
char* FormatNumber(char* at, double value) {
  // Round half to even without a library call: adding and taking away 1.5 * 2^52 leaves the nearest
  // integer, exact below 2^51 (larger values fail the test below either way).
  constexpr double kShift = 6755399441055744.0;
  const double scaled = value * kDecimals + kShift - kShift;
  if (!(std::abs(scaled) < 1e15)) return std::to_chars(at, at + kMaxNumber, static_cast<float>(value)).ptr;
  auto fixed = static_cast<int64_t>(scaled);
  if (fixed < 0) {
    *at++ = '-';
    fixed = -fixed;
  }
  at = Whole(at, fixed / static_cast<int64_t>(kDecimals));
  const auto fraction = static_cast<uint32_t>(fixed % static_cast<int64_t>(kDecimals));
  if (fraction == 0) return at;
  // Seven digits in pairs: four short dependency chains instead of one of seven divisions.
  *at++ = '.';
  at = Pair(at, fraction / 100000);
  at = Pair(at, fraction / 1000 % 100);
  at = Pair(at, fraction / 10 % 100);
  *at++ = static_cast<char>('0' + fraction % 10);
  while (at[-1] == '0') --at;
  return at;
}

class Cursor {
 public:
  explicit Cursor(char* at) : at_(at) {}
  void Text(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Char(char c) { *at_++ = c; }
  void Number(double value) {
    *at_++ = ' ';
    Format(value);
  }
  // The text of a value written before, kept to be copied when the same value comes again.
  struct Remembered {
    uint64_t Bits = 0;
    uint8_t Length = 0;  // 0: nothing yet
    std::array<char, kMaxNumber - 1> Text;  // as much as a number has room for, after its space
  };
  // A number that often repeats the one remembered: a ring's height, a column's u, a ring's v.
  void Number(double value, Remembered& remembered) {
    *at_++ = ' ';
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (remembered.Length != 0 && remembered.Bits == bits) {
      std::memcpy(at_, remembered.Text.data(), remembered.Text.size());
      at_ += remembered.Length;
      return;
    }
    char* const start = at_;
    Format(value);
    remembered.Bits = bits;
    remembered.Length = static_cast<uint8_t>(at_ - start);
    // The whole room: the bytes after the text are the buffer's own and are never used.
    std::memcpy(remembered.Text.data(), start, remembered.Text.size());
  }
  void Format(double value) { at_ = FormatNumber(at_, value); }
  void Vector(std::string_view tag, const Vec3& v, Remembered& y) {
    Text(tag);
    Number(v.X);
    Number(v.Y, y);
    Number(v.Z);
    Char('\n');
  }
  char* At() const { return at_; }
  void MoveTo(char* at) { at_ = at; }

 private:
  char* at_;
};

// The column whose texel centre a u lies on, (j + 0.5) / C; the seam's far side and a cap's centre
// share a slot with column C or 0, which only makes them remembered less often.
size_t ColumnOf(double u, int columns) {
  const double column = u * columns;
  return column > 0 && column < columns + 1 ? static_cast<size_t>(column) : 0;
}

// A face line names every vertex about six times over: the text of each index is formatted once, and a
// face copies eight bytes for each, whatever its length (the buffer keeps kMaxIndex per index).
char* WriteFaces(char* at, const Mesh& mesh) {
  // The largest grid has (4096 + 1) x 4096 texture coordinates and two cap centres: 8 digits at most.
  static_assert((kMaxGridColumns + 1) * kMaxGridRows + 2 < 100'000'000);
  const size_t count = std::max({mesh.Positions.size(), mesh.TexCoords.size(), mesh.Normals.size()});
  std::vector<uint64_t> texts(count);
  std::vector<uint8_t> lengths(count);
  for (size_t i = 0; i < count; ++i) {
    char* const digits = reinterpret_cast<char*>(&texts[i]);
    lengths[i] = static_cast<uint8_t>(std::to_chars(digits, digits + 8, i + 1).ptr - digits);
  }
  // Plain pointers: the writes through `at` could alias anything a vector holds in memory.
  const uint64_t* const text = texts.data();
  const uint8_t* const length = lengths.data();
  const auto index = [&](char separator, uint32_t zeroBased) {
    *at++ = separator;
    std::memcpy(at, text + zeroBased, 8);
    at += length[zeroBased];
  };
  for (const MeshTriangle& triangle : mesh.Triangles) {
    *at++ = 'f';
    for (const MeshCorner& corner : triangle) {
      index(' ', corner.Position);
      index('/', corner.TexCoord);
      index('/', corner.Normal);
    }
    *at++ = '\n';
  }
  return at;
}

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
  // Consecutive vertices share a ring's height and v; u comes round again with every ring.
  Cursor::Remembered height, v, normalY;
  for (const Vec3& p : mesh.Positions) out.Vector("v", p, height);
  std::vector<Cursor::Remembered> u(static_cast<size_t>(mesh.Columns) + 1);
  for (size_t i = 0; i < mesh.TexCoords.size(); ++i) {
    const TexCoord& uv = mesh.TexCoords[i];
    out.Text("vt");
    out.Number(uv.U, u[ColumnOf(uv.U, mesh.Columns)]);
    out.Number(1 - uv.V, v);
    out.Char('\n');
  }
  for (const Vec3& n : mesh.Normals) out.Vector("vn", n, normalY);
  out.MoveTo(WriteFaces(out.At(), mesh));
  bytes.truncate(out.At() - bytes.constData());
  return bytes;
}

}  // namespace korvel
