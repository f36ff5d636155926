// The table of candidate pinyin initials behind "Orvel.User".
//
// For every 16-bit character code the table holds the upper-case initial
// letters of the character's Mandarin readings, most customary first, each
// letter once ("XH" for U+884C, "ZC" for U+957F); a code without a reading
// has the empty text. The data is generated at build time by pinyin_gen
// from the Unihan readings (kMandarin, then the further readings of
// kHanyuPinyin, kXHC1983 and kTGHZ2013).
//
// Layout: every distinct text of initials is stored once in kLetters;
// text i runs from kLetterStart[i] to kLetterStart[i + 1]; kTextOfCode maps
// a code to the number of its text. Text 0 is the empty text.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvel {

extern const char16_t kLetters[];
extern const uint16_t kLetterStart[];
extern const uint16_t kTextOfCode[65536];

inline std::u16string_view pinyinInitials(uint16_t code) {
  const uint16_t text = kTextOfCode[code];
  return std::u16string_view(kLetters + kLetterStart[text],
                             kLetterStart[text + 1] - kLetterStart[text]);
}

}  // namespace orvel
