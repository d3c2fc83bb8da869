#pragma once
// The one way KORVEL writes a file: complete or not at all.

#include <QByteArray>
#include <QString>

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

}  // namespace korvel
