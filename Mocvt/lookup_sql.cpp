#include "lookup_sql.h"

namespace mo {

namespace {

// What encloses position `end` of `sql`, read from its start: nothing, a
// text constant ('...') or a quoted name ("...", `...` or [...]). A quote
// inside a name does not open a constant, so a name such as [Cust's] does
// not turn the SQL after it into text. Doubled quotes inside a constant or
// name close and reopen it, so they keep the state. `closer`, when given,
// receives the quote that would end the enclosing constant or name.
enum class Quoting { kNone, kText, kName };

Quoting quotingAt(const QString& sql, qsizetype end, QChar* closer) {
  Quoting state = Quoting::kNone;
  QChar close;
  const QChar* p = sql.constData();
  for (qsizetype i = 0; i < end; ++i) {
    const QChar c = p[i];
    if (state != Quoting::kNone) {
      if (c == close)
        state = Quoting::kNone;
    } else if (c == QLatin1Char('\'')) {
      state = Quoting::kText;
      close = c;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
      state = Quoting::kName;
      close = c;
    } else if (c == QLatin1Char('[')) {
      state = Quoting::kName;
      close = QLatin1Char(']');
    }
  }
  if (closer)
    *closer = close;
  return state;
}

// `text` with every `quote` in it doubled.
QString doubled(const QString& text, QChar quote) {
  QString result = text;
  return result.replace(quote, QString(2, quote));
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
    QChar closer;
    const Quoting quoting = quotingAt(sql, pos, &closer);
    if (quoting == Quoting::kNone) {
      replacement = bind(params, text);
    } else if (quoting == Quoting::kText && sql[pos - 1] == QLatin1Char('\'') && end < sql.size() &&
               sql[end] == QLatin1Char('\'') &&
               quotingAt(sql, pos - 1, nullptr) == Quoting::kNone &&
               (end + 1 == sql.size() || sql[end + 1] != QLatin1Char('\''))) {
      from = pos - 1;
      to = end + 1;
      replacement = bind(params, text);
    } else {
      // Inside a longer constant or a name: pasted, its closing quote doubled.
      replacement = doubled(text, closer);
    }
    sql.replace(from, to - from, replacement);
    pos = sql.indexOf(token, from + replacement.size());
  }
}

}  // namespace mo
