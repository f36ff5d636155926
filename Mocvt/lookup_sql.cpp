#include "lookup_sql.h"

namespace mo {

namespace {

// True when position `end` of `sql` lies inside a text constant: an odd
// number of single quotes stands before it. Doubled quotes inside a
// constant count twice, so they keep the parity.
bool insideTextConstant(const QString& sql, qsizetype end) {
  qsizetype quotes = 0;
  const QChar* p = sql.constData();
  for (qsizetype i = 0; i < end; ++i)
    quotes += (p[i] == QLatin1Char('\''));
  return quotes % 2 == 1;
}

QString bind(std::vector<Value>& params, const QString& text) {
  params.emplace_back(text);
  return QLatin1Char('?') + QString::number(params.size());
}

}  // namespace

void fillLookupToken(QString& sql, const QString& token, const Value& value,
                     std::vector<Value>& params) {
  if (value.isNull())
    (void)value.toText();  // throws: a null value has no text form
  qsizetype pos = sql.indexOf(token);
  if (pos < 0)
    return;
  const QString text = value.toText();
  while (pos >= 0) {
    const qsizetype end = pos + token.size();
    qsizetype from = pos, to = end;
    QString replacement;
    if (!insideTextConstant(sql, pos)) {
      replacement = bind(params, text);
    } else if (pos > 0 && sql[pos - 1] == QLatin1Char('\'') && end < sql.size() &&
               sql[end] == QLatin1Char('\'') && !insideTextConstant(sql, pos - 1) &&
               (end + 1 == sql.size() || sql[end + 1] != QLatin1Char('\''))) {
      from = pos - 1;
      to = end + 1;
      replacement = bind(params, text);
    } else {
      replacement = text;
      replacement.replace(QLatin1Char('\''), QLatin1String("''"));
    }
    sql.replace(from, to - from, replacement);
    pos = sql.indexOf(token, from + replacement.size());
  }
}

}  // namespace mo
