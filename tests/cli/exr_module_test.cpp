// OpenEXR comes from the module korvel-exr, loaded when a map is first read or written as EXR, and Qt's
// OpenGL from korvel-gl, loaded when the shaded preview first tries the GPU: the program's own file needs
// none of their libraries, and a copy without its module says so for every
// EXR use and writes nothing. (Every other test of EXR maps runs with the module.)
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

TEST(ExrModuleTest, TheProgramNeedsNoneOfItsModulesLibraries) {
  QProcess ldd;
  ldd.start(QStringLiteral("ldd"), {g_korvel});
  ASSERT_TRUE(ldd.waitForFinished(30000));
  const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
  ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Core"))) << libraries.toStdString();
  for (const char* moduleOnly : {"libOpenEXR", "libIex", "libImath", "libIlmThread", "libQt6OpenGL"})
    EXPECT_FALSE(libraries.contains(QLatin1String(moduleOnly))) << moduleOnly << " in\n" << libraries.toStdString();
}

TEST_F(KorvelCommandTest, WithoutItsModuleEveryExrUseSaysSoAndChangesNothing) {
  WriteFile(QStringLiteral("vase.korvel"), "# KORVEL profile 1\n0 250\n40 248\n60 200\n30 120\n3 5\n");
  ASSERT_EQ(Korvel(Args({"texture", "vase.korvel", "-o", "vase.exr"})).ExitCode, 0);
  // The copy's module would be at ../lib/<multiarch>/korvel from its folder, which has none.
  ASSERT_TRUE(dir_.mkdir(QStringLiteral("bin")));
  const QString alone = dir_.filePath(QStringLiteral("bin/korvel"));
  ASSERT_TRUE(QFile::copy(g_korvel, alone));
  const QMap<QString, QByteArray> before = Snapshot();

  const QStringList uses[] = {Args({"texture", "vase.korvel", "-o", "new.exr"}),
                              Args({"texture", "vase.korvel", "--normals", "--sidecar", "-o", "new.exr"}),
                              Args({"profile", "vase.exr"}),
                              Args({"texture", "vase.exr", "-o", "new.png"}),
                              Args({"animate", "vase.korvel", "vase.korvel", "-O", "."})};
  for (const QStringList& use : uses) {
    SCOPED_TRACE(use.join(u' ').toStdString());
    const Finished run = RunKorvel(use, dir_.path(), {}, alone);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.contains(QLatin1String("KORVEL's EXR module cannot be loaded: "))) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.contains(QLatin1String("/korvel/korvel-exr.so: cannot open shared object file")))
        << run.Stderr.toStdString();
  }
  EXPECT_EQ(Snapshot(), before);

  // The other formats need no module.
  const Finished png = RunKorvel(Args({"texture", "vase.korvel", "-o", "vase.png"}), dir_.path(), {}, alone);
  EXPECT_EQ(png.ExitCode, 0) << png.Stderr.toStdString();
  EXPECT_TRUE(Read(QStringLiteral("vase.png")).startsWith("\x89PNG"));
}

}  // namespace
}  // namespace korvel
