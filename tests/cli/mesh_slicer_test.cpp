// Every capped mesh of a table of sample profiles x grids x positions, as real tools read it
// (prusa-slicer --info and admesh, which nobody here wrote): manifold, one part, and the volume the
// mesh's own triangles enclose. The slicer reads no PLY, so Assimp carries the PLY over to STL.
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <vector>

#include "korvel_process.h"

namespace korvel {
namespace {

QString g_samples;  // examples/profiles, set by main

struct SlicerReport {
  bool Manifold = false;
  int Parts = 0;
  double Volume = 0;
};

// prusa-slicer --info prints a block per file: "[name]" then "key = value" lines.
std::map<QString, SlicerReport> ParseReports(const QString& output) {
  std::map<QString, SlicerReport> reports;
  SlicerReport* current = nullptr;
  static const QRegularExpression header(QStringLiteral("^\\[(.+)\\]$"));
  static const QRegularExpression field(QStringLiteral("^(\\w+) = +(.+)$"));
  for (const QString& line : output.split(QLatin1Char('\n'))) {
    if (const auto match = header.match(line.trimmed()); match.hasMatch()) {
      current = &reports[match.captured(1)];
      continue;
    }
    const auto match = field.match(line.trimmed());
    if (!current || !match.hasMatch()) continue;
    if (match.captured(1) == u"manifold") current->Manifold = match.captured(2) == u"yes";
    if (match.captured(1) == u"number_of_parts") current->Parts = match.captured(2).toInt();
    if (match.captured(1) == u"volume") current->Volume = match.captured(2).toDouble();
  }
  return reports;
}

// The signed volume of an OBJ's triangles, read from the file as written.
double ObjVolume(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  std::vector<std::array<double, 3>> vertices;
  double volume = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() == 4 && parts[0] == "v") {
      vertices.push_back({parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()});
    } else if (parts.size() == 4 && parts[0] == "f") {
      std::array<std::array<double, 3>, 3> p{};
      for (int k = 0; k < 3; ++k) p[k] = vertices.at(parts[k + 1].split('/')[0].toULong() - 1);
      volume += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                 p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
                6;
    }
  }
  return volume;
}

struct MeshCase {
  QString Name;
  QStringList Arguments;
};

std::vector<MeshCase> Cases() {
  const std::vector<std::pair<QString, QStringList>> grids{
      {QStringLiteral("default"), {}},
      {QStringLiteral("rows16"), {QStringLiteral("--rows"), QStringLiteral("16")}},
      {QStringLiteral("rows32"), {QStringLiteral("--rows"), QStringLiteral("32")}},
      {QStringLiteral("rows128"), {QStringLiteral("--rows"), QStringLiteral("128")}},
      {QStringLiteral("columns96"), {QStringLiteral("--columns"), QStringLiteral("96")}},
      {QStringLiteral("columns256"), {QStringLiteral("--columns"), QStringLiteral("256")}},
      {QStringLiteral("columns1024"), {QStringLiteral("--columns"), QStringLiteral("1024")}},
  };
  const std::vector<std::pair<QString, QStringList>> positions{
      {QStringLiteral("plain"), {}},
      {QStringLiteral("exact"), {QStringLiteral("--exact")}},
      {QStringLiteral("smooth"), {QStringLiteral("--smooth")}},
  };
  std::vector<MeshCase> cases;
  for (const QString& sample : QDir(g_samples).entryList({QStringLiteral("*.korvel")}, QDir::Files, QDir::Name)) {
    for (const auto& [grid, gridArguments] : grids) {
      for (const auto& [mode, modeArguments] : positions) {
        const QString name = QFileInfo(sample).completeBaseName() + u'_' + grid + u'_' + mode;
        cases.push_back({name, QStringList{QStringLiteral("mesh"), QDir(g_samples).filePath(sample), QStringLiteral("--caps")} +
                                   gridArguments + modeArguments});
      }
    }
  }
  return cases;
}

// The PLY as an STL of the same facets, written by Assimp from what Assimp read.
bool PlyAsStl(const QString& ply, const QString& stl) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(ply.toStdString(), 0);
  return scene && Assimp::Exporter().Export(scene, "stlb", stl.toStdString()) == AI_SUCCESS;
}

// admesh's own check of the facets as read: none with a disconnected edge, none backwards, none
// degenerate, one part.
void ExpectAdmeshFindsItClosed(const QString& stl) {
  QProcess admesh;
  admesh.start(QStringLiteral("admesh"), {stl});
  ASSERT_TRUE(admesh.waitForFinished(60000));
  const QString report = QString::fromLocal8Bit(admesh.readAllStandardOutput());
  for (const char* zero : {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                           "Facets with 3 disconnected edges", "Degenerate facets", "Backwards edges"}) {
    const QRegularExpression line(QRegularExpression::escape(QLatin1String(zero)) + QStringLiteral("\\s*:\\s*(\\d+)"));
    const auto match = line.match(report);
    ASSERT_TRUE(match.hasMatch()) << zero << " missing from admesh's report:\n" << report.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), 0) << zero;
  }
  const auto parts = QRegularExpression(QStringLiteral("Number of parts\\s*:\\s*(\\d+)")).match(report);
  ASSERT_TRUE(parts.hasMatch());
  EXPECT_EQ(parts.captured(1).toInt(), 1);
}

TEST(MeshSlicerTest, EveryCappedMeshIsManifoldInOnePartWithItsOwnVolume) {
  const QString slicer = QStandardPaths::findExecutable(QStringLiteral("prusa-slicer"));
  ASSERT_FALSE(slicer.isEmpty()) << "prusa-slicer is missing: scripts/install-deps installs it";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("admesh")).isEmpty()) << "admesh is missing";
  QTemporaryDir temp;
  const std::vector<MeshCase> cases = Cases();
  ASSERT_GE(cases.size(), 5u * 21u) << "the samples are missing from " << g_samples.toStdString();
  QStringList files;
  const QDir dir(temp.path());
  for (const MeshCase& c : cases) {
    for (const char* extension : {".obj", ".ply"}) {
      const QString file = c.Name + QLatin1String(extension);
      const Finished made = RunKorvel(c.Arguments + QStringList{QStringLiteral("-o"), file}, temp.path());
      ASSERT_EQ(made.ExitCode, 0) << file.toStdString() << ": " << made.Stderr.toStdString();
    }
    files << c.Name + QStringLiteral(".obj") << c.Name + QStringLiteral(".stl");
    ASSERT_TRUE(PlyAsStl(dir.filePath(c.Name + QStringLiteral(".ply")), dir.filePath(c.Name + QStringLiteral(".stl"))))
        << c.Name.toStdString() << ".ply: Assimp could not read it";
  }
  QProcess process;
  process.setWorkingDirectory(temp.path());
  process.start(slicer, QStringList{QStringLiteral("--info")} + files);
  ASSERT_TRUE(process.waitForFinished(600000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const std::map<QString, SlicerReport> reports = ParseReports(QString::fromLocal8Bit(process.readAllStandardOutput()));
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const double volume = ObjVolume(dir.filePath(c.Name + QStringLiteral(".obj")));
    EXPECT_GT(volume, 0) << "the triangles face inwards";
    ExpectAdmeshFindsItClosed(dir.filePath(c.Name + QStringLiteral(".stl")));
    for (const char* extension : {".obj", ".stl"}) {
      const auto report = reports.find(c.Name + QLatin1String(extension));
      ASSERT_NE(report, reports.end()) << "no report for " << extension;
      EXPECT_TRUE(report->second.Manifold) << extension;
      EXPECT_EQ(report->second.Parts, 1) << extension;
      // The slicer sums in single precision: over the 100,000 facets of a 1024-column cup, whose walls
      // cancel, it strays 3e-4 from the double sum. A face turned the wrong way costs far more.
      EXPECT_NEAR(report->second.Volume, volume, volume * 1e-3) << extension;
    }
  }
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  return korvel::KorvelTestMain(argc, argv, {{"SAMPLE_PROFILES_DIR", &korvel::g_samples}});
}
