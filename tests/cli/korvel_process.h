#pragma once
// Runs the built korvel binary as a user's script would, in a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace korvel {

inline QString g_korvel;  // set by main

struct Finished {
  int ExitCode = -1;
  QString Stdout;
  QString Stderr;
};

// program: another copy of the binary.
inline Finished RunKorvel(const QStringList& arguments, const QString& workingDirectory, const QByteArray& standardInput = {},
                          const QString& program = g_korvel) {
  QProcess process;
  process.setWorkingDirectory(workingDirectory);
  process.start(program, arguments);
  process.write(standardInput);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(30000)) << "korvel did not finish";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return Finished{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
             QString::fromLocal8Bit(process.readAllStandardError())};
}

class KorvelCommandTest : public ::testing::Test {
 protected:
  void WriteFile(const QString& name, const QByteArray& content) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QStringList Entries() const { return dir_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name); }
  Finished Korvel(const QStringList& arguments, const QByteArray& standardInput = {}) {
    return RunKorvel(arguments, temp_.path(), standardInput);
  }
  // Every file below dir_ with its bytes, to show that a refusal changed nothing.
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      files.insert(dir_.relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
    }
    return files;
  }
  QByteArray Read(const QString& name) const {
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir temp_;
  QDir dir_{temp_.path()};
};

inline QStringList Args(std::initializer_list<const char*> arguments) {
  QStringList list;
  for (const char* argument : arguments) list << QString::fromUtf8(argument);
  return list;
}

// The main of a test of the real program: argv[1] is the korvel binary, and each of `arguments`, by the
// name the usage line gives it, the next one.
inline int KorvelTestMain(int argc, char** argv, std::initializer_list<std::pair<const char*, QString*>> arguments = {}) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2 + static_cast<int>(arguments.size())) {
    std::fprintf(stderr, "usage: %s PATH_TO_KORVEL", argv[0]);
    for (const auto& [name, value] : arguments) std::fprintf(stderr, " %s", name);
    std::fprintf(stderr, " [gtest options]\n");
    return 2;
  }
  g_korvel = QString::fromLocal8Bit(argv[1]);
  int next = 2;
  for (const auto& [name, value] : arguments) *value = QString::fromLocal8Bit(argv[next++]);
  return RUN_ALL_TESTS();
}

}  // namespace korvel
