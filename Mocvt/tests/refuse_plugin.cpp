// Refuse.so: a driver plug-in whose registration fails. Its
// DllUnregisterServer leaves the empty file "<its own path>.unregistered",
// so that tests can see that the caller unregisters it all the same.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" __attribute__((visibility("default"))) int32_t DllRegisterServer() {
  return static_cast<int32_t>(0x80004005);  // E_FAIL
}

extern "C" __attribute__((visibility("default"))) int32_t DllUnregisterServer() {
  Dl_info self;
  if (dladdr(reinterpret_cast<void*>(&DllUnregisterServer), &self) == 0)
    return 0;
  if (std::FILE* marker =
          std::fopen((std::string(self.dli_fname) + ".unregistered").c_str(), "w")) {
    std::fclose(marker);
  }
  return 0;
}
