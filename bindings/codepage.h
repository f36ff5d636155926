// Conversion between text and the locale's code page (the platform's
// "ANSI code page"): GBK under zh_CN.GBK, UTF-8 under a UTF-8 locale.
// The code page is the one of LC_CTYPE at the time of the call; programs
// call setlocale(LC_ALL, "") at start-up. A character the code page lacks
// becomes '?'.
#pragma once

#include <QByteArray>
#include <QString>

namespace mo {

QByteArray toLocalePage(const QString& text);
QString fromLocalePage(const QByteArray& bytes);

}  // namespace mo
