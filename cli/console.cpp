/*
 * Encodes the text as bytes first, so the size written counts bytes, not characters.
 */
#include "console.h"

#include "codepage.h"

#include <QByteArray>

namespace mo::cli {

void writeText(FILE* out, const QString& text) {
  const QByteArray bytes = toLocalePage(text);
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
  std::fflush(out);
}

}  // namespace mo::cli
