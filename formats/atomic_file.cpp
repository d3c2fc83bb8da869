#include "formats/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "formats/no_replace_rename.h"
#include "formats/temporary_file.h"

namespace korvel {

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
