#include "sinklog.h"

#include "classtable.h"
#include "object.h"

namespace mo {

void writeToSink(const Value& sink, const QString& line) noexcept {
  if (isNothing(sink))
    return;
  try {
    call(sink.object(), QStringLiteral("WriteLog"), line);
  } catch (...) {
    // A failing log sink must not stop a conversion.
  }
}

}  // namespace mo
