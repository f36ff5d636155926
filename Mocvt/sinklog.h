// Writing through a log sink: the object a driver receives as MoLibObject
// and whose WriteLog it calls by name. A sink that holds no object or whose
// WriteLog fails is ignored.
#pragma once

#include "value.h"

#include <QString>

namespace mo {

void writeToSink(const Value& sink, const QString& line) noexcept;

}  // namespace mo
