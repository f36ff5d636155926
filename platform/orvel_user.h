// Orvel.User: the pinyin lookup component, a system component realised by
// OrvelUser.so.
//
//   GetPYString(code)  code: a number, read as a 32-bit integer. For a code
//       from 256 to 65535 the upper-case initial letters of the
//       character's Mandarin readings, most customary first, each letter
//       once ("XH" for U+884C); the empty text for any other code and for a
//       character without a reading. The argument is not changed.
//
// An object is a tiny handle over the static table of pinyin_table.h, so
// creating one per name and calling it per character costs little.
#pragma once

#include "object.h"

namespace orvel {

class User final : public mo::Object {
 public:
  mo::Value invoke(const QString& member, mo::Call kind, mo::Args args) override;

  static QString GetPYString(int32_t code);
};

}  // namespace orvel
