#include "formats/temporary_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

}  // namespace korvel
