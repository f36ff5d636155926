// pinyin_gen: writes the table of candidate pinyin initials (pinyin_table.h)
// as C++ source, from the Unihan readings of the Unicode character database.
//
//   pinyin_gen <Unihan_Readings.txt.bz2> <UnicodeData.txt> <output.cpp>
//
// For each character of the 16-bit range it gathers the readings of
// kMandarin, then kHanyuPinyin, kXHC1983 and kTGHZ2013, in that order, and
// keeps the initial letter of each reading, upper-cased, the first time it
// appears. The initial letter is the reading's first letter with its marks
// removed (ǎ -> A, ń -> N, ế -> E); the marks are removed by following the
// canonical decompositions of UnicodeData.txt, so no letter table is typed
// here. A reading whose first letter has no Latin base letter stops the
// build: the data is then not what this program understands.
#include <bzlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kCodes = 65536;

// The reading fields in the order in which their readings count.
constexpr std::array<std::string_view, 4> kFields = {"kMandarin", "kHanyuPinyin", "kXHC1983",
                                                     "kTGHZ2013"};

[[noreturn]] void fail(const std::string& message) {
  throw std::runtime_error(message);
}

std::string readBzip2(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file)
    fail(std::string("cannot open ") + path);
  int status = BZ_OK;
  BZFILE* bz = BZ2_bzReadOpen(&status, file, 0, 0, nullptr, 0);
  std::string text;
  char buffer[1 << 16];
  while (status == BZ_OK) {
    const int n = BZ2_bzRead(&status, bz, buffer, sizeof buffer);
    if (status == BZ_OK || status == BZ_STREAM_END)
      text.append(buffer, static_cast<size_t>(n));
  }
  BZ2_bzReadClose(nullptr, bz);
  std::fclose(file);
  if (status != BZ_STREAM_END)
    fail(std::string("cannot decompress ") + path);
  return text;
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    fail(std::string("cannot open ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos)
      end = text.size();
    if (end > start)
      parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

uint32_t parseHex(std::string_view hex) {
  uint32_t value = 0;
  for (char c : hex) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0)
      fail("bad code point '" + std::string(hex) + "'");
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

// First code point of a UTF-8 text.
uint32_t firstCodePoint(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size())
    fail("bad UTF-8 in '" + std::string(text) + "'");
  if (length == 1)
    return lead;
  uint32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i)
    cp = (cp << 6) | (byte(i) & 0x3F);
  return cp;
}

// Code point -> first code point of its canonical decomposition.
std::unordered_map<uint32_t, uint32_t> canonicalBases(const std::string& unicodeData) {
  std::unordered_map<uint32_t, uint32_t> bases;
  for (std::string_view line : split(unicodeData, '\n')) {
    // code;name;category;combining;bidi;decomposition;...
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (int i = 0; i < 6 && start <= line.size(); ++i) {
      size_t end = line.find(';', start);
      if (end == std::string_view::npos)
        end = line.size();
      fields.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    if (fields.size() < 6 || fields[5].empty() || fields[5][0] == '<')
      continue;
    bases[parseHex(fields[0])] = parseHex(split(fields[5], ' ').front());
  }
  return bases;
}

class Initials {
 public:
  explicit Initials(std::unordered_map<uint32_t, uint32_t> bases) : bases_(std::move(bases)) {}

  // The upper-case initial of one reading.
  char of(std::string_view reading) const {
    uint32_t cp = firstCodePoint(reading);
    for (auto it = bases_.find(cp); it != bases_.end(); it = bases_.find(cp))
      cp = it->second;
    if (cp >= 'a' && cp <= 'z')
      return static_cast<char>(cp - 'a' + 'A');
    if (cp >= 'A' && cp <= 'Z')
      return static_cast<char>(cp);
    fail("reading '" + std::string(reading) + "' does not start with a Latin letter");
  }

 private:
  std::unordered_map<uint32_t, uint32_t> bases_;
};

// The readings of one field value, in their order. kMandarin lists
// readings separated by blanks; the dictionary fields list entries
// "location[,location]:reading[,reading]" separated by blanks.
std::vector<std::string_view> readingsOf(std::string_view field, std::string_view value) {
  if (field == "kMandarin")
    return split(value, ' ');
  std::vector<std::string_view> readings;
  for (std::string_view entry : split(value, ' ')) {
    const size_t colon = entry.rfind(':');
    if (colon == std::string_view::npos)
      fail("bad " + std::string(field) + " entry");
    for (std::string_view r : split(entry.substr(colon + 1), ','))
      readings.push_back(r);
  }
  return readings;
}

// Per code, the values of the reading fields in kFields order.
using FieldValues = std::array<std::string_view, kFields.size()>;

std::map<uint32_t, FieldValues> readingFields(std::string_view unihan) {
  std::map<uint32_t, FieldValues> codes;
  for (std::string_view line : split(unihan, '\n')) {
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> cols = split(line, '\t');
    if (cols.size() != 3 || cols[0].substr(0, 2) != "U+")
      fail("bad line '" + std::string(line) + "'");
    for (size_t f = 0; f < kFields.size(); ++f) {
      if (cols[1] != kFields[f])
        continue;
      const uint32_t code = parseHex(cols[0].substr(2));
      if (code < kCodes)
        codes[code][f] = cols[2];
    }
  }
  return codes;
}

std::string initialsOf(const FieldValues& fields, const Initials& initials) {
  std::string letters;
  for (size_t f = 0; f < kFields.size(); ++f) {
    for (std::string_view reading : readingsOf(kFields[f], fields[f])) {
      const char letter = initials.of(reading);
      if (letters.find(letter) == std::string::npos)
        letters += letter;
    }
  }
  return letters;
}

void writeTable(const char* path, const std::vector<uint16_t>& textOfCode,
                const std::vector<std::string>& texts) {
  std::ofstream out(path, std::ios::binary);
  if (!out)
    fail(std::string("cannot write ") + path);
  out << "// Generated by pinyin_gen from the Unihan readings. Do not edit.\n"
         "#include \"pinyin_table.h\"\n\n"
         "namespace orvel {\n\n"
         "const char16_t kLetters[] = u\"";
  for (const std::string& t : texts)
    out << t;
  out << "\";\n\nconst uint16_t kLetterStart[] = {";
  size_t start = 0;
  for (size_t i = 0; i <= texts.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << start << ',';
    if (i < texts.size())
      start += texts[i].size();
  }
  out << "\n};\n\nconst uint16_t kTextOfCode[65536] = {";
  for (size_t code = 0; code < kCodes; ++code) {
    out << (code % 16 == 0 ? "\n    " : " ") << textOfCode[code] << ',';
  }
  out << "\n};\n\n}  // namespace orvel\n";
  if (!out.flush())
    fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s Unihan_Readings.txt.bz2 UnicodeData.txt output.cpp\n", argv[0]);
    return 2;
  }
  try {
    const Initials initials(canonicalBases(readFile(argv[2])));
    const std::string unihan = readBzip2(argv[1]);

    std::vector<std::string> texts = {""};  // text 0: no reading
    std::map<std::string, uint16_t> numberOf = {{"", 0}};
    std::vector<uint16_t> textOfCode(kCodes, 0);
    size_t letters = 0;
    for (const auto& [code, fields] : readingFields(unihan)) {
      const std::string t = initialsOf(fields, initials);
      auto [it, added] = numberOf.try_emplace(t, static_cast<uint16_t>(texts.size()));
      if (added) {
        texts.push_back(t);
        letters += t.size();
      }
      textOfCode[code] = it->second;
    }
    if (letters > UINT16_MAX || texts.size() >= UINT16_MAX)
      fail("table too large for 16-bit offsets");
    writeTable(argv[3], textOfCode, texts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pinyin_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
