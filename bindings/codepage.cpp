/*
 * Converts between QString and the byte encoding of the current locale through iconv, with
 * UTF-32LE as the other side of each conversion. Both directions read the codeset at each call,
 * let Qt handle UTF-8 directly, and fall back on Latin-1 when iconv cannot open the conversion.
 * The shared loop in convert() replaces what cannot be converted and goes on, so a bad unit costs
 * one mark rather than the rest of the text.
 */
#include "codepage.h"

#include <QList>

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace mo {

namespace {

const char* localeCodeset() {
  const char* cs = nl_langinfo(CODESET);
  return (cs && *cs) ? cs : "ANSI_X3.4-1968";
}

bool isUtf8(const char* cs) {
  return strcasecmp(cs, "UTF-8") == 0 || strcasecmp(cs, "UTF8") == 0;
}

// Runs iconv over `in`; on a unit that cannot be converted, skips
// `skipIn` input bytes and emits `fallback`.
QByteArray convert(iconv_t cd, const char* in, size_t inLeft, size_t skipIn,
                   const QByteArray& fallback) {
  QByteArray out;
  std::vector<char> buf(inLeft * 2 + 16);
  char* src = const_cast<char*>(in);
  while (inLeft > 0) {
    char* dst = buf.data();
    size_t outLeft = buf.size();
    const size_t rc = iconv(cd, &src, &inLeft, &dst, &outLeft);
    out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
    if (rc != static_cast<size_t>(-1))
      break;
    // The buffer was full: iconv has moved src and inLeft past what it converted, so the next
    // round goes on from there. Ten ASCII bytes need 40 bytes as UTF-32 but the buffer holds 36,
    // so nine characters come first and the tenth after.
    if (errno == E2BIG)
      continue;
    // EILSEQ or EINVAL: one unit that the target cannot take.
    const size_t skip = std::min(skipIn, inLeft);
    src += skip;
    inLeft -= skip;
    out.append(fallback);
  }
  // Flush any shift state.
  char* dst = buf.data();
  size_t outLeft = buf.size();
  iconv(cd, nullptr, nullptr, &dst, &outLeft);
  out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
  return out;
}

}  // namespace

QByteArray toLocalePage(const QString& text) {
  const char* cs = localeCodeset();
  if (isUtf8(cs))
    return text.toUtf8();
  iconv_t cd = iconv_open(cs, "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return text.toLatin1();
  const QList<uint> ucs = text.toUcs4();
  QByteArray result = convert(cd, reinterpret_cast<const char*>(ucs.constData()),
                              static_cast<size_t>(ucs.size()) * 4, 4, QByteArrayLiteral("?"));
  iconv_close(cd);
  return result;
}

QString fromLocalePage(const QByteArray& bytes) {
  const char* cs = localeCodeset();
  if (isUtf8(cs))
    return QString::fromUtf8(bytes);
  // Naming the byte order keeps iconv from putting a byte-order mark before the text.
  iconv_t cd = iconv_open("UTF-32LE", cs);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return QString::fromLatin1(bytes);
  const uint replacement = 0xFFFD;
  const QByteArray ucs = convert(cd, bytes.constData(), static_cast<size_t>(bytes.size()), 1,
                                 QByteArray(reinterpret_cast<const char*>(&replacement), 4));
  iconv_close(cd);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), ucs.size() / 4);
}

}  // namespace mo
