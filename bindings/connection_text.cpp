/*
 * Splits a connection text into key and value pairs in one pass from left to right, with a single
 * index that each step leaves just past what it consumed. parse() stores the pairs in a list,
 * which find() searches from the front without regard to case; contains(), value() and the test
 * for repeated keys all rest on that lookup.
 */
#include "connection_text.h"

#include "error.h"
#include "value.h"

namespace mo::ado {

namespace {

// The text itself is not shown: it may hold a password.
Error malformed(qsizetype at, const char* what) {
  // The parser counts positions from 0, the message from 1.
  return Error(err::kDatabase, QStringLiteral("Malformed connection text at character %1: %2")
                                   .arg(at + 1)
                                   .arg(QLatin1String(what)));
}

}  // namespace

ConnectionText ConnectionText::parse(const QString& text) {
  ConnectionText result;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype keyStart = i;
    while (i < n && text[i] != QLatin1Char('=') && text[i] != QLatin1Char(';'))
      ++i;
    const QString key = text.mid(keyStart, i - keyStart).trimmed();
    if (i == n || text[i] == QLatin1Char(';')) {
      // Here i is one past the key, so i - 1 is the last character read: for "abc" i stops at 3
      // and the message names character 3.
      if (!key.isEmpty())
        throw malformed(i - 1, "a key without '='");
      ++i;  // an empty pair
      continue;
    }
    ++i;  // past '='
    while (i < n && text[i].isSpace())
      ++i;
    QString value;
    if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
      const QChar quote = text[i];
      const qsizetype open = i++;
      for (;;) {
        if (i == n)
          throw malformed(open, "a quote without its end");
        if (text[i] == quote) {
          // A doubled quote adds one quote and the value goes on: 'it''s' gives it's.
          if (i + 1 < n && text[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      while (i < n && text[i].isSpace())
        ++i;
      if (i < n && text[i] != QLatin1Char(';'))
        throw malformed(i, "text after a quoted value");
    } else {
      const qsizetype valueStart = i;
      while (i < n && text[i] != QLatin1Char(';'))
        ++i;
      value = text.mid(valueStart, i - valueStart).trimmed();
    }
    ++i;  // past ';'
    if (key.isEmpty())
      throw malformed(keyStart, "a value without a key");
    const int at = result.find(key);
    if (at >= 0) {
      // The later value takes the earlier one's place and the first spelling of the key stays:
      // "A=1;B=2;a=3" gives A=3, B=2.
      result.pairs_[at].second = value;
    } else {
      result.pairs_.append({key, value});
    }
  }
  return result;
}

int ConnectionText::find(const QString& key) const {
  for (int i = 0; i < pairs_.size(); ++i) {
    if (textEqualsIgnoreCase(pairs_[i].first, key))
      return i;
  }
  return -1;
}

bool ConnectionText::contains(const QString& key) const {
  return find(key) >= 0;
}

QString ConnectionText::value(const QString& key) const {
  const int at = find(key);
  return at < 0 ? QString() : pairs_[at].second;
}

}  // namespace mo::ado
