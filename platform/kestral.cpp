#include "kestral.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

using EntryPoint = int32_t (*)();

// True when `symbol` lies in the library `lib` itself rather than in one
// of its dependencies: a plug-in that links another component library must
// not register that library's classes as its own.
bool isOwnSymbol(void* lib, void* symbol) {
  link_map* libMap = nullptr;
  link_map* symbolMap = nullptr;
  Dl_info info;
  if (dlinfo(lib, RTLD_DI_LINKMAP, &libMap) != 0)
    return false;
  if (dladdr1(symbol, &info, reinterpret_cast<void**>(&symbolMap), RTLD_DL_LINKMAP) == 0) {
    return false;
  }
  return libMap == symbolMap;
}

// Loads the component library at `path` and runs its entry point `name`.
// RTLD_NODELETE keeps the library mapped after the dlclose that balances
// this dlopen, so registering twice costs nothing and nothing it made is
// ever left pointing at unmapped code. RTLD_LOCAL keeps the exports of
// different component libraries apart.
int32_t runEntryPoint(const char* path, const char* name) {
  if (path == nullptr || *path == '\0')
    return 0;
  std::string file(path);
  if (file.find('/') == std::string::npos)
    file.insert(0, "./");

  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (lib == nullptr)
    return 0;
  int32_t ok = 0;
  void* symbol = dlsym(lib, name);
  if (symbol != nullptr && isOwnSymbol(lib, symbol)) {
    try {
      // The entry points return an HRESULT: negative means failure.
      ok = reinterpret_cast<EntryPoint>(symbol)() >= 0 ? 1 : 0;
    } catch (...) {
      ok = 0;
    }
  }
  dlclose(lib);
  return ok;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t VBRegsvr32(const char* path) {
  return runEntryPoint(path, "DllRegisterServer");
}

__attribute__((visibility("default"))) int32_t VBUnregsvr32(const char* path) {
  return runEntryPoint(path, "DllUnregisterServer");
}

}  // extern "C"
