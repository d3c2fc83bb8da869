#pragma once
// The one way KORVEL writes a file: complete or not at all.

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QString>
#include <functional>

namespace korvel {

// Path is the file written, or the one that could not be; on failure Message names it and says why,
// and nothing was written.
struct SaveOutcome {
  bool Ok = false;
  QString Path;
  QString Message;
};

// "Cannot save PATH: REASON", the message every failed write shows.
SaveOutcome SaveFailure(const QString& path, const QString& reason);

// Writes bytes to path. The file appears complete or not at all; an existing writable file at path is
// replaced only by a complete new one, a read-only one is kept.
SaveOutcome WriteFileAtomically(const QByteArray& bytes, const QString& path);

// The same for a file too large to hold in memory: write streams it into the device and returns an empty
// string, or why it failed.
SaveOutcome WriteFileAtomically(const QString& path, const std::function<QString(QIODevice& device)>& write);

// Writes bytes as a new file in dir under freeName(), never replacing anything: a complete, synced
// temporary file in dir takes the name only if it is still free at that moment, and asks freeName()
// again whenever it is not. No temporary file stays behind. beforeCommit runs just before each attempt
// to take a name, with the path it will try (a seam for tests that race the save).
SaveOutcome WriteNewFileAtomically(const QByteArray& bytes, const QDir& dir, const std::function<QString()>& freeName,
                                   const std::function<void(const QString& path)>& beforeCommit = {});

}  // namespace korvel
