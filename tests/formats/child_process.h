#pragma once
// Runs a save (or an open) in a forked child that is limited first: a file size cap, or no root rights.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/atomic_file.h"

namespace korvel::testing {

// Runs save in a forked child after prepare (which limits the child), and returns the child's outcome.
template <typename Prepare, typename Save>
SaveOutcome SaveInChild(Prepare prepare, Save save) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {false, {}, QStringLiteral("pipe failed")};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (!prepare()) _exit(3);
    const SaveOutcome outcome = save();
    const QByteArray message = outcome.Message.toUtf8();
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], message.constData(), static_cast<size_t>(message.size()));
    _exit(outcome.Ok ? 0 : 1);
  }
  close(pipeEnds[1]);
  QByteArray message;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const bool finished = WIFEXITED(status) && WEXITSTATUS(status) != 3;
  EXPECT_TRUE(finished) << "the saving child could not prepare or died, status " << status;
  return SaveOutcome{finished && WEXITSTATUS(status) == 0, {}, QString::fromUtf8(message)};
}

// Files may not grow past maxBytes, as on a full disk.
inline auto FileSizeLimit(rlim_t maxBytes) {
  return [maxBytes] {
    std::signal(SIGXFSZ, SIG_IGN);  // so write() fails with EFBIG instead of killing the process
    const rlimit limit{maxBytes, maxBytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
}

// An ordinary user: root would be allowed to replace a read-only file.
inline bool DropRoot() {
  if (geteuid() != 0) return true;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

}  // namespace korvel::testing
