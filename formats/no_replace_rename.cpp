#include "formats/no_replace_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {
namespace {

// How a kernel or file system says it has no RENAME_NOREPLACE, and how one says it has no hard links.
bool NoReplaceUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool LinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP; }

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (!NoReplaceUnsupported(errno)) return errno;
  const int linked = RenameByLink(from, to);
  return LinksUnsupported(linked) ? RenameIntoPlaceholder(from, to) : linked;
}

int RenameByLink(const char* from, const char* to) {
  if (::link(from, to) != 0) return errno;
  // Both names now hold the file; losing the temporary name is all that is left to do.
  ::unlink(from);
  return 0;
}

int RenameIntoPlaceholder(const char* from, const char* to) {
  const int claim = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return errno;
  ::close(claim);
  if (::rename(from, to) == 0) return 0;
  const int error = errno;
  ::unlink(to);
  return error;
}

}  // namespace korvel
