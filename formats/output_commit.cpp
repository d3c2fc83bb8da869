#include "formats/output_commit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/temporary_file.h"

namespace korvel {
namespace {

bool Exists(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0;
}

// A free hidden name beside path for a link to its old file.
QByteArray BackupName(const QString& path) {
  QByteArray name;
  const int fd = CreateTemporaryFile(path + QStringLiteral(".old"), name);
  if (fd < 0) return {};
  ::close(fd);
  ::unlink(name.constData());
  return name;
}

}  // namespace

OutputCommit::~OutputCommit() {
  for (const Entry& entry : entries_)
    if (!entry.Temporary.isEmpty() && !entry.Done) ::unlink(entry.Temporary.constData());
}

bool OutputCommit::Refuse(const QString& path, const QString& reason) {
  if (failure_.Ok) failure_ = SaveFailure(path, reason);
  return false;
}

bool OutputCommit::Stage(const QString& path, const std::function<QString(QIODevice& device)>& write) {
  if (!failure_.Ok) return false;
  const QFileInfo target(path);
  if (target.isDir()) return Refuse(path, QStringLiteral("it is a folder"));
  if (target.exists() && !target.isWritable()) return Refuse(path, QStringLiteral("the file is not writable"));
  QByteArray temporary;
  const int fd = CreateTemporaryFile(path, temporary);
  if (fd < 0) return Refuse(path, ErrnoText(errno));
  entries_.push_back(Entry{path, temporary, {}, false});
  // The new file keeps the old one's permissions, as replacing it in place would.
  if (struct stat old {}; ::stat(QFile::encodeName(path).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
    ::close(fd);
    return Refuse(path, file.errorString());
  }
  const QString reason = write(file);
  const bool flushed = reason.isEmpty() && file.flush();
  const QString why = reason.isEmpty() ? file.errorString() : reason;
  file.close();
  // A file system that reports lost data only on sync must not win; EINVAL: one that cannot sync at all.
  int error = flushed && ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  if (::close(fd) != 0 && error == 0 && flushed) error = errno;
  if (!flushed) return Refuse(path, why);
  if (error != 0) return Refuse(path, ErrnoText(error));
  return true;
}

bool OutputCommit::Stage(const QString& path, const QByteArray& bytes) {
  return Stage(path, [&bytes](QIODevice& device) {
    return device.write(bytes) == bytes.size() ? QString() : device.errorString();
  });
}

void OutputCommit::Remove(const QString& path) {
  for (const Entry& entry : entries_)
    if (entry.Path == path) return;
  entries_.push_back(Entry{path, {}, {}, false});
}

void OutputCommit::Restore() {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    const QByteArray path = QFile::encodeName(entry->Path);
    if (entry->Done) {
      if (!entry->Backup.isEmpty()) ::rename(entry->Backup.constData(), path.constData());
      else if (!entry->Temporary.isEmpty()) ::unlink(path.constData());
      entry->Done = false;
      entry->Temporary.clear();  // it has become the file just taken away
    } else {
      if (!entry->Backup.isEmpty()) ::unlink(entry->Backup.constData());
      if (!entry->Temporary.isEmpty()) ::unlink(entry->Temporary.constData());
      entry->Temporary.clear();
    }
  }
}

SaveOutcome OutputCommit::Commit() {
  if (!failure_.Ok) return failure_;
  // Every file about to change keeps a second name until all are in place, so a failure can put it back.
  for (Entry& entry : entries_) {
    const QByteArray path = QFile::encodeName(entry.Path);
    if (!Exists(path)) continue;
    entry.Backup = BackupName(entry.Path);
    if (entry.Backup.isEmpty() || ::link(path.constData(), entry.Backup.constData()) != 0) entry.Backup.clear();
  }
  for (Entry& entry : entries_) {
    const QByteArray path = QFile::encodeName(entry.Path);
    int error = 0;
    if (!entry.Temporary.isEmpty()) {
      if (::rename(entry.Temporary.constData(), path.constData()) != 0) error = errno;
    } else if (Exists(path) && ::unlink(path.constData()) != 0) {
      error = errno;
    }
    if (error != 0) {
      // A companion that cannot be removed fails the output it belongs to.
      failure_ = entry.Temporary.isEmpty()
                     ? SaveFailure(entries_.front().Path, QStringLiteral("the old %1 cannot be removed: %2")
                                                              .arg(QDir::toNativeSeparators(entry.Path), ErrnoText(error)))
                     : SaveFailure(entry.Path, ErrnoText(error));
      Restore();
      return failure_;
    }
    entry.Done = true;
  }
  for (Entry& entry : entries_) {
    if (!entry.Backup.isEmpty()) ::unlink(entry.Backup.constData());
    SyncFolder(QFileInfo(entry.Path).dir());
  }
  return SaveOutcome{true, entries_.empty() ? QString() : entries_.front().Path, QString()};
}

}  // namespace korvel
