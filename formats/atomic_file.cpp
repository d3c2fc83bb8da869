#include "formats/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "formats/no_replace_rename.h"

namespace korvel {
namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes everything to fd, syncs and closes it. Returns 0 or the errno value of the first failure.
int WriteSyncClose(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0 && errno != EINTR) error = errno;
    if (written > 0) data += written, left -= written;
  }
  // A file system that reports lost data only on sync must not win; EINVAL: one that cannot sync at all.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Creates a hidden, uniquely named file beside finalPath with the permissions a new file gets there.
int CreateTemporaryFile(const QString& finalPath, QByteArray& tempPath) {
  const QFileInfo target(finalPath);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    tempPath = QFile::encodeName(target.dir().filePath(name));
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const QDir& dir) {
  const int fd = ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the file is in place either way; this only hurries its name to the disk
  ::close(fd);
}

}  // namespace

SaveOutcome SaveFailure(const QString& path, const QString& reason) {
  return SaveOutcome{false, path, QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), reason)};
}

SaveOutcome WriteFileAtomically(const QByteArray& bytes, const QString& path) {
  return WriteFileAtomically(path, [&bytes](QIODevice& device) {
    return device.write(bytes) == bytes.size() ? QString() : device.errorString();
  });
}

SaveOutcome WriteFileAtomically(const QString& path, const std::function<QString(QIODevice& device)>& write) {
  QSaveFile file(path);
  // Unbuffered and checked: after a short buffered write (disk full) Qt 6.4's commit() misses the flush
  // error and renames the truncated file into place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SaveFailure(path, file.errorString());
  if (const QString reason = write(file); !reason.isEmpty() || !file.flush()) {
    const QString why = reason.isEmpty() ? file.errorString() : reason;
    file.cancelWriting();
    return SaveFailure(path, why);
  }
  // commit() syncs too but ignores a failure; a file system that reports lost data only here must not win.
  if (::fsync(file.handle()) != 0 && errno != EINVAL) {
    const QString reason = ErrnoText(errno);
    file.cancelWriting();
    return SaveFailure(path, reason);
  }
  // commit() renames; if that fails the temporary file is removed and the old file stays.
  if (!file.commit()) return SaveFailure(path, file.errorString());
  return SaveOutcome{true, path, QString()};
}

SaveOutcome WriteNewFileAtomically(const QByteArray& bytes, const QDir& dir, const std::function<QString()>& freeName,
                                   const std::function<void(const QString& path)>& beforeCommit) {
  QString path = dir.filePath(freeName());
  QByteArray tempPath;
  const int fd = CreateTemporaryFile(path, tempPath);
  if (fd < 0) return SaveFailure(path, ErrnoText(errno));
  if (const int error = WriteSyncClose(fd, bytes); error != 0) {
    ::unlink(tempPath.constData());
    return SaveFailure(path, ErrnoText(error));
  }
  // Bounded, so a folder that keeps filling up cannot hold the save forever.
  for (int attempt = 1;; ++attempt) {
    if (beforeCommit) beforeCommit(path);
    const int error = RenameNoReplace(tempPath.constData(), QFile::encodeName(path).constData());
    if (error == 0) {
      SyncFolder(dir);
      return SaveOutcome{true, path, QString()};
    }
    if (error != EEXIST || attempt == 1000) {
      ::unlink(tempPath.constData());
      return SaveFailure(path, error == EEXIST ? QStringLiteral("every free name was taken while saving") : ErrnoText(error));
    }
    path = dir.filePath(freeName());
  }
}

}  // namespace korvel
