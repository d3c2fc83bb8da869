#pragma once
// The headless entry: `korvel texture PROFILE -o OUT.bmp`.

namespace korvel {

// Runs the command in argv (argv[0] is the program). Returns the process exit code:
// 0 written, 1 bad input or failed write (one line on stderr, nothing written), 2 usage error.
// Needs no QGuiApplication; call it before creating one.
int RunCommandLine(int argc, char** argv);

}  // namespace korvel
