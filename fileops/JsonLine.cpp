/*
 * Turns a flat JSON object into one line of text and reads such a line back. Members are collected
 * in order by the Add overloads, and Text writes them in that order, quoting keys and strings
 * through AppendString. Parse walks the line once with a Cursor, which moves forward only and
 * reports the first mismatch as false. Members read this way gather in a local list and reach the
 * object only when the whole line has been accepted. The Get overloads then look a key up and
 * check its kind before copying the value out.
 */
#include "fileops/JsonLine.h"

#include "platform/TextCodec.h"

#include <array>
#include <limits>
#include <utility>

namespace brimsel {

namespace {

// JSON (RFC 8259) two-character escapes: the letter after the backslash and the byte it means.
struct ShortEscape {
  char Letter;
  char Byte;
};
constexpr std::array<ShortEscape, 8> ShortEscapes{{
    {'"', '"'},
    {'\\', '\\'},
    {'/', '/'},
    {'b', '\b'},
    {'f', '\f'},
    {'n', '\n'},
    {'r', '\r'},
    {'t', '\t'},
}};

constexpr std::string_view HexDigits = "0123456789abcdef";

// Takes both letter cases, though AppendString writes only lower case; -1 marks a character that
// is no hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether a byte stands in a JSON string as it is.
bool Plain(char c) {
  // Where char is signed, bytes from 0x80 up would compare as negative and be escaped one by one;
  // unsigned, UTF-8 sequences pass through unchanged.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7F && c != '"' && c != '\\';
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    // Runs of plain bytes, most of a path, go in at once.
    std::size_t end = at;
    while (end < text.size() && Plain(text[end])) ++end;
    out.append(text.substr(at, end - at));
    // The run reached the end of the text, so there is no byte left to escape and text[end] must
    // not be read.
    if (end == text.size()) break;
    const char c = text[end];
    const auto byte = static_cast<unsigned char>(c);
    at = end + 1;
    bool escaped = false;
    // "/" may stand unescaped; it is in the table only for reading.
    for (const ShortEscape& escape : ShortEscapes) {
      if (escape.Byte == c && c != '/') {
        out += '\\';
        out += escape.Letter;
        escaped = true;
        break;
      }
    }
    if (escaped) continue;
    // JSON: control characters must be escaped; DEL is escaped too, to keep the line plain.
    out += "\\u00";
    out += HexDigits[byte >> 4U];
    out += HexDigits[byte & 0x0FU];
  }
  out += '"';
}

// Reads the shapes a journal line may have, refusing everything else.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : FText(text) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  bool Next(char c) const { return !AtEnd() && FText[FPos] == c; }
  void SkipSpace() {
    while (!AtEnd() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r')) ++FPos;
  }
  bool Take(char c) {
    if (!Next(c)) return false;
    ++FPos;
    return true;
  }

  // Appends the decoded text to `out` without clearing it, so callers pass an empty string; on
  // false it may hold the part read so far.
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (!AtEnd()) {
      const char c = FText[FPos++];
      if (c == '"') return true;
      // A raw control character is refused, as JSON wants it escaped; a raw DEL is accepted,
      // although AppendString escapes it.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (AtEnd()) return false;
      const char letter = FText[FPos++];
      if (letter == 'u') {
        if (!Escaped(out)) return false;
        continue;
      }
      bool known = false;
      for (const ShortEscape& escape : ShortEscapes) {
        if (escape.Letter == letter) {
          out += escape.Byte;
          known = true;
          break;
        }
      }
      if (!known) return false;
    }
    // The text ended before the closing quote, as in a line cut short.
    return false;
  }

  // After "[": strings separated by commas, up to the closing "]".
  bool StringList(std::vector<std::string>& out) {
    SkipSpace();
    // The empty list is settled here, because the loop demands a string after every comma and so
    // refuses ["a",].
    if (Take(']')) return true;
    for (;;) {
      SkipSpace();
      std::string item;
      if (!String(item)) return false;
      out.push_back(std::move(item));
      SkipSpace();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  // Stops at the first character that is no digit and leaves it to the caller: "1.5" yields 1, and
  // Parse then refuses the ".". With no digit at all, as in "-1" or "true", it returns false.
  bool Number(std::uint64_t& value) {
    value = 0;
    const std::size_t start = FPos;
    while (!AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      const auto digit = static_cast<std::uint64_t>(FText[FPos] - '0');
      // Tests before multiplying, so the value cannot wrap. After 1844674407370955161 a digit 5
      // still fits, giving the largest 64-bit value, while for 6 the limit drops to
      // 1844674407370955160 and the number is refused.
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      value = value * 10 + digit;
      ++FPos;
    }
    // JSON numbers have no leading zeros.
    return FPos > start && !(FText[start] == '0' && FPos - start > 1);
  }

 private:
  bool Hex4(std::uint32_t& code) {
    // FPos never passes the end of the text, so this subtraction cannot wrap.
    if (FText.size() - FPos < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(FText[FPos++]);
      if (digit < 0) return false;
      code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // After "\u": one code unit, or a UTF-16 surrogate pair written as two escapes.
  bool Escaped(std::string& out) {
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    // A low surrogate with no high one before it stands for no character.
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10U) + (low - 0xDC00);
    }
    TTextCodec::AppendUtf8(out, code);
    return true;
  }

  // A view, not a copy: the text must outlive the cursor.
  std::string_view FText;
  std::size_t FPos = 0;
};

}  // namespace

// Keys are not compared with earlier ones here; a key added twice is written twice, and Parse
// refuses such a line.
void TJsonLine::Add(std::string_view key, std::string_view value) {
  FMembers.push_back(Member{std::string(key), Member::Type::Text, std::string(value), 0, {}});
}

void TJsonLine::Add(std::string_view key, std::uint64_t value) {
  FMembers.push_back(Member{std::string(key), Member::Type::Number, {}, value, {}});
}

void TJsonLine::Add(std::string_view key, std::span<const std::string> values) {
  FMembers.push_back(Member{std::string(key),
                            Member::Type::List,
                            {},
                            0,
                            std::vector<std::string>(values.begin(), values.end())});
}

// The result holds no raw line break even when a value does, since AppendString writes it as \n;
// one object therefore stays one line.
std::string TJsonLine::Text() const {
  std::string out = "{";
  for (std::size_t i = 0; i < FMembers.size(); ++i) {
    if (i > 0) out += ',';
    AppendString(out, FMembers[i].Key);
    out += ':';
    switch (FMembers[i].Kind) {
      case Member::Type::Number:
        out += std::to_string(FMembers[i].Number);
        break;
      case Member::Type::Text:
        AppendString(out, FMembers[i].Text);
        break;
      case Member::Type::List:
        out += '[';
        for (std::size_t j = 0; j < FMembers[i].List.size(); ++j) {
          if (j > 0) out += ',';
          AppendString(out, FMembers[i].List[j]);
        }
        out += ']';
        break;
    }
  }
  out += '}';
  return out;
}

bool TJsonLine::Parse(std::string_view line) {
  // Cleared before anything is read, so that a refused line leaves no members of an earlier one
  // behind.
  FMembers.clear();
  std::vector<Member> members;
  Cursor cursor(line);
  cursor.SkipSpace();
  if (!cursor.Take('{')) return false;
  cursor.SkipSpace();
  if (!cursor.Take('}')) {
    for (;;) {
      Member member;
      cursor.SkipSpace();
      if (!cursor.String(member.Key)) return false;
      // With repeated keys refused, the first match in Find is the only one after a successful
      // Parse.
      for (const Member& earlier : members) {
        if (earlier.Key == member.Key) return false;
      }
      cursor.SkipSpace();
      if (!cursor.Take(':')) return false;
      cursor.SkipSpace();
      // Only looks at the quote, since String takes it itself; Kind is already Text by default.
      if (cursor.Next('"')) {
        if (!cursor.String(member.Text)) return false;
      } else if (cursor.Take('[')) {
        member.Kind = Member::Type::List;
        if (!cursor.StringList(member.List)) return false;
      } else {
        member.Kind = Member::Type::Number;
        if (!cursor.Number(member.Number)) return false;
      }
      members.push_back(std::move(member));
      cursor.SkipSpace();
      if (cursor.Take('}')) break;
      if (!cursor.Take(',')) return false;
    }
  }
  cursor.SkipSpace();
  // Anything after the closing brace refuses the line, a line feed included, because SkipSpace
  // does not pass over it.
  if (!cursor.AtEnd()) return false;
  FMembers = std::move(members);
  return true;
}

// The pointer leads into FMembers, so it holds only until the next Add or Parse.
const TJsonLine::Member* TJsonLine::Find(std::string_view key) const {
  for (const Member& member : FMembers) {
    if (member.Key == key) return &member;
  }
  return nullptr;
}

// On false, `value` is left as it was, so a caller may set a default beforehand; the other two
// overloads do the same.
bool TJsonLine::Get(std::string_view key, std::string& value) const {
  const Member* member = Find(key);
  if (member == nullptr || member->Kind != Member::Type::Text) return false;
  value = member->Text;
  return true;
}

bool TJsonLine::Get(std::string_view key, std::uint64_t& value) const {
  const Member* member = Find(key);
  if (member == nullptr || member->Kind != Member::Type::Number) return false;
  value = member->Number;
  return true;
}

bool TJsonLine::Get(std::string_view key, std::vector<std::string>& values) const {
  const Member* member = Find(key);
  if (member == nullptr || member->Kind != Member::Type::List) return false;
  values = member->List;
  return true;
}

}  // namespace brimsel
