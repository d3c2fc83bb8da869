#pragma once
// Runs the built korvel binary as a user's script would, in a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <initializer_list>

namespace korvel {

inline QString g_korvel;  // set by main

struct Finished {
  int ExitCode = -1;
  QString Stdout;
  QString Stderr;
};

inline Finished RunKorvel(const QStringList& arguments, const QString& workingDirectory, const QByteArray& standardInput = {}) {
  QProcess process;
  process.setWorkingDirectory(workingDirectory);
  process.start(g_korvel, arguments);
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

}  // namespace korvel
