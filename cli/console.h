// Text on the terminal: mocvt's output in the locale's code page, which is
// what the user's terminal shows.
#pragma once

#include <QString>

#include <cstdio>

namespace mo::cli {

// Writes `text` to `out` converted to the locale's code page, and flushes.
void writeText(FILE* out, const QString& text);

}  // namespace mo::cli
