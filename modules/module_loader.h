#pragma once
// The editor keeps code with heavy libraries (OpenEXR's codec, the preview's OpenGL path) in modules it
// loads the first time they are used, so those libraries cost its start-up nothing. Every module sits in
// KORVEL_MODULE_DIR (CMakeLists.txt): ../lib/<multiarch>/korvel from the program's folder, the same in the
// build tree and in the package.

#include <string>

namespace korvel {

struct LoadedModule {
  void* Entry = nullptr;  // the module's one exported function
  std::string Error;      // why there is none, naming the module as `what` ("EXR")
};

// Loads the module at `relativePath` from the program's folder and finds `entry` in it. Found from the
// program's own file, never through the environment or the input. Never closed: a module's libraries may
// keep threads and caches for the life of the process.
LoadedModule LoadModule(const char* what, const char* relativePath, const char* entry);

}  // namespace korvel
