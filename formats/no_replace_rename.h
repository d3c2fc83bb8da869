#pragma once
// Giving a finished temporary file its name without ever replacing a file that has that name.

namespace korvel {

// Renames from to to unless to exists (a dangling symlink counts). Returns 0, EEXIST when to is taken,
// or another errno value. Uses renameat2 with RENAME_NOREPLACE; where the file system refuses that flag,
// RenameByLink; where it has no hard links either, RenameIntoPlaceholder.
int RenameNoReplace(const char* from, const char* to);

// link(from, to), which never replaces, then unlink(from). The fallbacks are exposed for their tests.
int RenameByLink(const char* from, const char* to);

// Claims to with an exclusively created empty file, then renames from over that claim; only a program
// that deliberately replaces the claim in the moment between can lose its file.
int RenameIntoPlaceholder(const char* from, const char* to);

}  // namespace korvel
