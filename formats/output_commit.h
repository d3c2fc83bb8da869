#pragma once
// Several files written as one output (a map with its sidecar and normal map, a page folder): each is
// staged as a temporary beside its name, and only when all are complete are they put in place together.
// A failure anywhere, staging or putting in place, leaves every file as it was.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <vector>

#include "formats/atomic_file.h"

namespace korvel {

class OutputCommit {
 public:
  OutputCommit() = default;
  OutputCommit(const OutputCommit&) = delete;
  OutputCommit& operator=(const OutputCommit&) = delete;
  ~OutputCommit();  // removes whatever was staged and not committed

  // Stages path's new content: write fills the device and returns an empty string, or why it failed. An
  // existing file that is not writable is kept, and the commit fails. False after a failure (this one or
  // an earlier one; Failure() says which), and nothing more is staged.
  bool Stage(const QString& path, const std::function<QString(QIODevice& device)>& write);
  bool Stage(const QString& path, const QByteArray& bytes);

  // Fails the commit before anything is in place: the output cannot be made. Returns false.
  bool Refuse(const QString& path, const QString& reason);

  // path is to be gone once the commit lands: a companion the new output no longer has.
  void Remove(const QString& path);

  // Puts every staged file in place and removes the ones to remove; on any failure puts back what it had
  // changed. The outcome names the first file staged (the output's main file) when it succeeds.
  SaveOutcome Commit();

  const SaveOutcome& Failure() const { return failure_; }

 private:
  struct Entry {
    QString Path;
    QByteArray Temporary;  // empty: remove Path
    QByteArray Backup;     // a hard link to the file Path held before, while the commit runs
    bool Done = false;
  };
  void Restore();

  std::vector<Entry> entries_;
  SaveOutcome failure_{true, QString(), QString()};
};

}  // namespace korvel
