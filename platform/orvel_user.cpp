/*
 * Answers GetPYString calls by name, converting the argument to a 32-bit integer and looking its
 * initials up in the static table.
 */
#include "orvel_user.h"

#include "pinyin_table.h"
#include "systemcomponent.h"

namespace orvel {

QString User::GetPYString(int32_t code) {
  // The check must precede the cast to 16 bits: 65536 would otherwise wrap to 0.
  if (code < 256 || code > 65535)
    return QString();
  const std::u16string_view letters = pinyinInitials(static_cast<uint16_t>(code));
  // The table is static: the text refers to it instead of copying it.
  return QString::fromRawData(reinterpret_cast<const QChar*>(letters.data()),
                              static_cast<qsizetype>(letters.size()));
}

mo::Value User::invoke(const QString& member, mo::Call kind, mo::Args args) {
  // Built on the first call and shared by all objects, so creating an object does not rebuild it.
  static const mo::Dispatch<User> table = mo::Dispatch<User>().method(
      "GetPYString", 1, [](User&, mo::Args a) { return mo::Value(GetPYString(a[0].toInt32())); });
  return table.invoke(*this, member, kind, args);
}

}  // namespace orvel

MORVANE_SYSTEM_COMPONENT(orvel::User)
