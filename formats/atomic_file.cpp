#include "formats/atomic_file.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace korvel {

SaveOutcome SaveFailure(const QString& path, const QString& reason) {
  return SaveOutcome{false, path, QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), reason)};
}

SaveOutcome WriteFileAtomically(const QByteArray& bytes, const QString& path) {
  QSaveFile file(path);
  // Unbuffered and checked: after a short buffered write (disk full) Qt 6.4's commit() misses the flush
  // error and renames the truncated file into place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SaveFailure(path, file.errorString());
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return SaveFailure(path, reason);
  }
  // commit() syncs too but ignores a failure; a file system that reports lost data only here must not win.
  if (::fsync(file.handle()) != 0 && errno != EINVAL) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    file.cancelWriting();
    return SaveFailure(path, reason);
  }
  // commit() renames; if that fails the temporary file is removed and the old file stays.
  if (!file.commit()) return SaveFailure(path, file.errorString());
  return SaveOutcome{true, path, QString()};
}

}  // namespace korvel
