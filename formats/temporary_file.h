#pragma once
// The pieces every atomic write shares: a hidden temporary beside the file it will become, written and
// synced through a file descriptor.

#include <QByteArray>
#include <QDir>
#include <QString>

namespace korvel {

QString ErrnoText(int error);

// Creates a hidden, uniquely named file beside finalPath with the permissions a new file gets there;
// returns its descriptor (or -1 with errno set) and its path in tempPath.
int CreateTemporaryFile(const QString& finalPath, QByteArray& tempPath);

// Writes everything to fd, syncs and closes it. Returns 0 or the errno value of the first failure.
int WriteSyncClose(int fd, const QByteArray& bytes);

// Hurries the names just given in dir to the disk.
void SyncFolder(const QDir& dir);

}  // namespace korvel
