// Every mesh file read back by an independent reader (Assimp) and compared with the position map.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/mesh_writers.h"
#include "formats/texture_file.h"
#include "geometry/mesh_vertices.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

struct Writer {
  const char* Extension;
  SaveOutcome (*Write)(const SurfaceGrid&, const MeshOptions&, const QString&);
};
const Writer kWriters[] = {{"obj", WriteObjFile}, {"ply", WritePlyFile}, {"glb", WriteGlbFile}};

struct Case {
  const char* Name;
  std::vector<ProfilePoint> Points;
  MeshOptions Options;
};
// The vase's rows and columns all differ; it is drawn downwards so the first point is the top row.
const std::vector<ProfilePoint> kVase{{45, 12}, {60, 40}, {90, 100}, {100, 180}, {70, 220}, {41, 250}};
const std::vector<ProfilePoint> kEgg{{0, 250}, {50, 235}, {80, 190}, {90, 128}, {80, 80}, {50, 30}, {20, 12}, {0, 5}};
const Case kCases[] = {
    {"vase", kVase, {}},
    {"vase, exact, capped", kVase, {MeshPositions::Exact, true}},
    {"egg with poles", kEgg, {}},
};

aiVector3D Cross(const aiVector3D& a, const aiVector3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class MeshFilesTest : public ::testing::Test {
 protected:
  QString Path(const std::string& name) const { return QDir(temp_.path()).filePath(QString::fromStdString(name)); }
  QTemporaryDir temp_;
};

TEST_F(MeshFilesTest, AnIndependentReaderSeesTheMeshOfTheMap) {
  for (const Writer& writer : kWriters) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(writer.Extension) + ", " + c.Name);
      const QString path = Path(std::string("mesh.") + writer.Extension);
      const SaveOutcome outcome = writer.Write(DefaultGrid(c.Points), c.Options, path);
      ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();

      Assimp::Importer importer;
      const aiScene* scene = importer.ReadFile(QFile::encodeName(path).toStdString(),
                                               aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure);
      ASSERT_NE(scene, nullptr) << importer.GetErrorString();
      ASSERT_EQ(scene->mNumMeshes, 1u);
      const aiMesh& read = *scene->mMeshes[0];
      ASSERT_TRUE(read.HasNormals() && read.HasTextureCoords(0));

      const Mesh mesh = SurfaceMesh(c.Points, c.Options);
      EXPECT_EQ(read.mNumVertices, SingleIndexMesh(mesh).Vertices.size());
      ASSERT_EQ(read.mNumFaces, mesh.Triangles.size());

      // Each vertex is the point its texture coordinate's texel decodes to (v counted from the bottom,
      // as the reader hands it out for every format); a point on the axis is a pole or a cap's centre.
      const Texture texture = PositionMap(c.Points);
      Vec3 low{1e9, 1e9, 1e9};
      Vec3 high{-1e9, -1e9, -1e9};
      for (unsigned k = 0; k < read.mNumVertices; ++k) {
        const aiVector3D p = read.mVertices[k];
        const aiVector3D uv = read.mTextureCoords[0][k];
        const int column = static_cast<int>(std::floor(uv.x * kColumns)) % kColumns;
        const int row = texture.Height - 1 - static_cast<int>(std::floor(uv.y * texture.Height));
        ASSERT_TRUE(row >= 0 && row < texture.Height) << uv.y;
        const ProfilePoint point = c.Points[static_cast<size_t>(texture.Height - 1 - row)];
        Vec3 expected = c.Options.Positions == MeshPositions::Exact ? ExactModelPoint(point, column)
                                                                     : ModelPointFromTexel(texture.At(column, row));
        if (p.x == 0 && p.z == 0) expected = {0, expected.Y, 0};
        EXPECT_NEAR(p.x, expected.X, 1e-4) << "column " << column << " row " << row;
        EXPECT_NEAR(p.y, expected.Y, 1e-4) << "column " << column << " row " << row;
        EXPECT_NEAR(p.z, expected.Z, 1e-4) << "column " << column << " row " << row;
        low = {std::min<double>(low.X, p.x), std::min<double>(low.Y, p.y), std::min<double>(low.Z, p.z)};
        high = {std::max<double>(high.X, p.x), std::max<double>(high.Y, p.y), std::max<double>(high.Z, p.z)};
      }
      Vec3 expectedLow{1e9, 1e9, 1e9};
      Vec3 expectedHigh{-1e9, -1e9, -1e9};
      for (const Vec3& p : mesh.Positions) {
        expectedLow = {std::min(expectedLow.X, p.X), std::min(expectedLow.Y, p.Y), std::min(expectedLow.Z, p.Z)};
        expectedHigh = {std::max(expectedHigh.X, p.X), std::max(expectedHigh.Y, p.Y), std::max(expectedHigh.Z, p.Z)};
      }
      EXPECT_NEAR(low.X, expectedLow.X, 1e-4);
      EXPECT_NEAR(low.Y, expectedLow.Y, 1e-4);
      EXPECT_NEAR(low.Z, expectedLow.Z, 1e-4);
      EXPECT_NEAR(high.X, expectedHigh.X, 1e-4);
      EXPECT_NEAR(high.Y, expectedHigh.Y, 1e-4);
      EXPECT_NEAR(high.Z, expectedHigh.Z, 1e-4);
      // Upright: the profile's top (canvas Y 12 or 5) is the top of the object.
      EXPECT_EQ(expectedHigh.Y, 255 - std::min(c.Points.front().Y, c.Points.back().Y));

      // The winding the reader sees agrees with the normals it reads.
      for (unsigned f = 0; f < read.mNumFaces; ++f) {
        const aiFace& face = read.mFaces[f];
        ASSERT_EQ(face.mNumIndices, 3u);
        const aiVector3D a = read.mVertices[face.mIndices[0]];
        const aiVector3D normal = Cross(read.mVertices[face.mIndices[1]] - a, read.mVertices[face.mIndices[2]] - a);
        for (unsigned k = 0; k < 3; ++k) EXPECT_GT(normal * read.mNormals[face.mIndices[k]], 0) << "face " << f;
      }
    }
  }
}

// The glb carries the 8-bit map as PNG, but glTF reads a base colour texture as sRGB and the map is
// linear data, so nothing may bind it as one: it is the image of its documented name.
TEST_F(MeshFilesTest, GlbCarriesThePositionMapUnboundUnderItsName) {
  ASSERT_TRUE(WriteGlbFile(DefaultGrid(kVase), {}, Path("vase.glb")).Ok);
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(QFile::encodeName(Path("vase.glb")).toStdString(), 0);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    for (const aiTextureType type : {aiTextureType_DIFFUSE, aiTextureType_BASE_COLOR, aiTextureType_EMISSIVE}) {
      EXPECT_EQ(scene->mMaterials[m]->GetTextureCount(type), 0u) << "material " << m << ", texture type " << type;
    }
  }

  // The JSON chunk of the binary file: a 12-byte header, then the chunk's length and type.
  QFile file(Path("vase.glb"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GT(bytes.size(), 20);
  uint32_t jsonLength = 0;
  std::memcpy(&jsonLength, bytes.constData() + 12, sizeof jsonLength);
  const nlohmann::json gltf = nlohmann::json::parse(bytes.mid(20, jsonLength).toStdString());
  ASSERT_EQ(gltf["images"].size(), 1u);
  EXPECT_EQ(gltf["images"][0]["name"], "position map");
  EXPECT_EQ(gltf["images"][0]["mimeType"], "image/png");
  EXPECT_FALSE(gltf.contains("textures") && !gltf["textures"].empty()) << gltf["textures"].dump();
  for (const auto& material : gltf["materials"]) EXPECT_EQ(material.dump().find("Texture"), std::string::npos) << material.dump();

  // The binary chunk follows the JSON chunk (padded to 4 bytes) and its own 8-byte chunk header.
  const nlohmann::json& view = gltf["bufferViews"][gltf["images"][0]["bufferView"].get<size_t>()];
  const qsizetype binary = 20 + static_cast<qsizetype>(jsonLength) + 8;
  const QByteArray png = bytes.mid(binary + view.value("byteOffset", qsizetype{0}), view["byteLength"].get<qsizetype>());
  const QImage image = QImage::fromData(png, "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), TextureImage(PositionMap(kVase)));
}

TEST_F(MeshFilesTest, RefusalsNameTheFileAndWriteNothing) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.Extension);
    const QString missingDir = Path(std::string("no/such/dir/mesh.") + writer.Extension);
    const SaveOutcome unwritable = writer.Write(DefaultGrid(kVase), {}, missingDir);
    EXPECT_FALSE(unwritable.Ok);
    EXPECT_TRUE(unwritable.Message.startsWith(QStringLiteral("Cannot save ") + missingDir + QStringLiteral(": ")))
        << unwritable.Message.toStdString();

    const QString flat = Path(std::string("flat.") + writer.Extension);
    const std::vector<ProfilePoint> onAxis{{0, 10}, {0, 200}};
    const SaveOutcome noSurface = writer.Write(DefaultGrid(onAxis), {MeshPositions::Decoded, true}, flat);
    EXPECT_FALSE(noSurface.Ok);
    EXPECT_TRUE(noSurface.Message.startsWith(QStringLiteral("Cannot save ") + flat + QStringLiteral(": the profile makes no surface")))
        << noSurface.Message.toStdString();
    EXPECT_FALSE(QFile::exists(flat));
  }
  EXPECT_EQ(QDir(temp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

}  // namespace
}  // namespace korvel
