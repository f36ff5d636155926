// Connection texts: "Provider=...;Data Source=...;..." split into pairs.
//
// Pairs are separated by ';'. A key runs to the first '=' and is trimmed
// of blanks; keys are matched without regard to letter case and a key
// given twice keeps its last value. A value is trimmed of blanks; one that
// starts with a double or single quote runs to the matching quote, a
// doubled quote inside standing for one, so it may hold ';' and '='.
// Empty pairs (";;", a trailing ';') are skipped. A pair without '=' or an
// unterminated quote is an error naming the position, never the text
// (it may hold a password).
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace mo::ado {

class ConnectionText {
 public:
  static ConnectionText parse(const QString& text);

  bool contains(const QString& key) const;
  // The value of `key`, empty when absent.
  QString value(const QString& key) const;
  // The pairs in the order written, keys as written.
  const QList<std::pair<QString, QString>>& pairs() const { return pairs_; }

 private:
  int find(const QString& key) const;
  QList<std::pair<QString, QString>> pairs_;
};

}  // namespace mo::ado
