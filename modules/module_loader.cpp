/*
 * Finds a module beside the running executable through /proc/self/exe, opens it with every symbol
 * bound at once and kept local, and looks up its entry function. Each failing step returns a null
 * entry with a message naming that step and the system's error text.
 */
#include "modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace korvel {

LoadedModule LoadModule(const char* what, const char* relativePath, const char* entry) {
  const std::string name = std::string("KORVEL's ") + what + " module ";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {nullptr, name + "cannot be found: /proc/self/exe: " + error.message()};
  const std::string module = (program.parent_path() / relativePath).lexically_normal();
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, name + "cannot be loaded: " + dlerror()};
  void* function = dlsym(handle, entry);
  if (function == nullptr) return {nullptr, name + module + " has no " + entry + ": " + dlerror()};
  return {function, {}};
}

}  // namespace korvel
