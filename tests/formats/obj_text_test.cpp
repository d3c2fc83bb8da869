// The OBJ text itself, from a hand-made mesh: every kind of number the writer formats, and indices
// across each change of length.
#include <gtest/gtest.h>

#include <QList>
#include <iterator>
#include <string>
#include <vector>

#include "formats/mesh_obj.h"

namespace korvel {
namespace {

std::vector<std::string> Lines(const QByteArray& bytes, const char* tag) {
  std::vector<std::string> lines;
  for (const QByteArray& line : bytes.split('\n'))
    if (line.startsWith(QByteArray(tag) + ' ')) lines.push_back(line.toStdString());
  return lines;
}

TEST(ObjTextTest, NumbersAreFixedPointWithSevenDecimalsAtMost) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.00000004, "0"},           // rounds to nothing, and no sign is left
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {0.00000005, "0"},            // half a step: to even
      {0.00000015, "0.0000002"},    // half a step: to even
      {1.0000001, "1.0000001"},
      {9.999999949, "9.9999999"},
      {99.99999995, "100"},         // the carry reaches the whole part
      {127, "127"},
      {-255.1234567, "-255.1234567"},
      {999.9, "999.9"},
      {1000.0000001, "1000.0000001"},
      {-123456.75, "-123456.75"},
      {1e20, "1e+20"},              // too large for fixed point: the float's shortest text
  };
  Mesh mesh;
  for (const auto& c : cases) mesh.Positions.push_back({c.Value, c.Value, c.Value});
  const std::vector<std::string> lines = Lines(ObjBytes(mesh), "v");
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string text = cases[i].Text;
    EXPECT_EQ(lines[i], "v " + text + " " + text + " " + text) << "value " << cases[i].Value;
  }
}

// Repeated values are copied from the text written before; a value that comes back after others, or
// that shares a column's slot with another, is written as itself.
TEST(ObjTextTest, RepeatedValuesKeepTheirOwnText) {
  Mesh mesh;
  mesh.Columns = 4;
  for (const double y : {7.5, 7.5, 3.0, 7.5, 7.4999999}) mesh.Positions.push_back({1, y, 2});
  for (const TexCoord uv : {TexCoord{0.125, 0.5}, {0.375, 0.5}, {0.1251, 0.75}, {1.125, 0.75}, {0.125, 0.25}})
    mesh.TexCoords.push_back(uv);
  EXPECT_EQ(Lines(ObjBytes(mesh), "v"),
            (std::vector<std::string>{"v 1 7.5 2", "v 1 7.5 2", "v 1 3 2", "v 1 7.5 2", "v 1 7.4999999 2"}));
  EXPECT_EQ(Lines(ObjBytes(mesh), "vt"), (std::vector<std::string>{"vt 0.125 0.5", "vt 0.375 0.5", "vt 0.1251 0.25",
                                                                     "vt 1.125 0.25", "vt 0.125 0.75"}));
}

TEST(ObjTextTest, FacesNameOneBasedIndicesOfEveryLength) {
  Mesh mesh;
  mesh.Positions.resize(1001);
  mesh.Normals.resize(1001);
  mesh.TexCoords.resize(1001);
  const auto corner = [](uint32_t position, uint32_t texCoord, uint32_t normal) {
    return MeshCorner{.Position = position, .Normal = normal, .TexCoord = texCoord};
  };
  mesh.Triangles.push_back({corner(0, 0, 0), corner(8, 9, 8), corner(9, 98, 99)});
  mesh.Triangles.push_back({corner(999, 1000, 999), corner(1000, 0, 1000), corner(98, 99, 98)});
  EXPECT_EQ(Lines(ObjBytes(mesh), "f"),
            (std::vector<std::string>{"f 1/1/1 9/10/9 10/99/100", "f 1000/1001/1000 1001/1/1001 99/100/99"}));
}

}  // namespace
}  // namespace korvel
