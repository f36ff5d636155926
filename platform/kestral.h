// kestral.so: the registration library.
//
// VBRegsvr32 loads the component library at `path` and calls its own
// exported DllRegisterServer, which adds its classes to the class table;
// VBUnregsvr32 calls its DllUnregisterServer, which removes them. `path`
// is a zero-terminated file path in the locale's code page; a path without
// a slash names a file in the current folder (no library search). The
// result is nonzero when the entry point ran and reported success, 0 when
// the file cannot be loaded, is not a component library (no entry point
// of its own) or its entry point failed.
//
// A loaded component library is never unloaded: objects of its classes
// and the factories in the class table run its code, and nothing tells
// when the last of them is gone. Unregistering only makes its classes
// uncreatable.
#pragma once

#include <cstdint>

extern "C" {
int32_t VBRegsvr32(const char* path);
int32_t VBUnregsvr32(const char* path);
}
