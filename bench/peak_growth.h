#pragma once
// Peak memory of one piece of work, measured in a child process so earlier work cannot hide it.

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::bench {

// Runs work in a child process; returns how far its peak resident memory grew, in bytes (-1 on failure).
// warmUp, when given, runs first in the child and is not counted: what it touched (library code, the
// allocator's pools) is resident already when work starts.
inline double PeakGrowth(const std::function<bool()>& work, const std::function<bool()>& warmUp = {}) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (warmUp && !warmUp()) _exit(1);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const bool ok = work();
    getrusage(RUSAGE_SELF, &after);
    const long grown = ok ? after.ru_maxrss - before.ru_maxrss : -1;  // KiB
    (void)!write(channel[1], &grown, sizeof grown);
    _exit(0);
  }
  close(channel[1]);
  long grown = -1;
  if (read(channel[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return grown < 0 ? -1 : grown * 1024.0;
}

}  // namespace korvel::bench
