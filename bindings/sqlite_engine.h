// The embedded engine: a provider Session over one SQLite 3 database file.
//
// The file must exist: opening never creates one. A file that is not a
// database fails at open with a description naming it. A file another
// process holds is waited for up to kBusyTimeoutMs, then the operation
// fails with a description that says so. Dates are stored as
// "yyyy-MM-dd hh:mm:ss" text, booleans as 1 and 0, currency as a number.
#pragma once

#include "ado_provider.h"

namespace mo::ado::sqlite {

constexpr int kBusyTimeoutMs = 5000;

std::unique_ptr<provider::Session> open(const QString& path);

}  // namespace mo::ado::sqlite
