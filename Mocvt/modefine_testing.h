// Test support for Modefine's registration binding; not for production code.
//
// Tests run from a folder that holds no kestral.so, and some must show a
// registration library or export that is missing. bindRegistrationLibrary
// forgets the current binding and makes the next RegisterDll/UnregisterDll
// bind `file` (a path in the locale's code page) instead; an empty `file`
// returns to kestral.so beside the module.
#pragma once

#include <QByteArray>

namespace mo::modefine::testing {

void bindRegistrationLibrary(const QByteArray& file);

}  // namespace mo::modefine::testing
