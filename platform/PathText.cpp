#include "platform/PathText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace brimsel {

namespace {

// The value of a hex digit, or -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsEscape(std::string_view text, std::size_t at) {
  // The length test comes before the digits are read, so a "%4" at the end of the text is no
  // escape.
  return text[at] == '%' && at + 2 < text.size() && HexValue(text[at + 1]) >= 0 &&
         HexValue(text[at + 2]) >= 0;
}

// RFC 3986, 2.3: the characters a URI never needs to encode.
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// RFC 3986, 3.3: what a path segment may hold besides unreserved characters (sub-delims, ":",
// "@").
constexpr std::string_view PathSubDelimiters = "!$&'()*+,;=:@";

// Whether `path` is absolute and normal already: no empty, "." or ".." part, no slash at the end
// (the batch's own paths are, and are returned as they are without the library's allocations).
bool IsNormalAbsolute(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() == 1) return true;
  if (path.back() == '/') return false;
  for (std::size_t start = 1; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder also gets the slash: "" and "a" give "/a".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

bool IsHiddenName(std::string_view name) {
  return name.empty() || name.front() == '.';
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // For "/a" the slash is at 0 and cutting there would leave an empty string, so the root is
  // returned.
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string AbsolutePath(const std::string& path) {
  if (IsNormalAbsolute(path)) return path;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::string text = absolute.lexically_normal().generic_string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string RelativePath(const std::string& path, const std::string& folder) {
  const std::string relative =
      std::filesystem::path(path).lexically_relative(folder).generic_string();
  // The result is empty when no relative form exists, as between an absolute and a relative path;
  // `path` is then returned unchanged. Equal paths give ".".
  return relative.empty() ? path : relative;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsEscape(text, i)) {
      // "%2F" gives 2 * 16 + 15 = 47, the byte "/". Output is not decoded again, so "%2541"
      // becomes "%41".
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string PercentEncodePath(std::string_view path, std::string_view like) {
  std::array<bool, 256> plain{};
  bool small = false;
  bool rawHigh = false;
  for (std::size_t i = 0; i < like.size(); ++i) {
    if (IsEscape(like, i)) {
      // Only the digits a to f show a style: "%c3" selects small letters, while "%20" says nothing
      // and leaves the capitals in place.
      small = small || (like[i + 1] >= 'a' && like[i + 1] <= 'f') ||
              (like[i + 2] >= 'a' && like[i + 2] <= 'f');
      i += 2;
      continue;
    }
    const auto c = static_cast<unsigned char>(like[i]);
    plain[c] = true;
    rawHigh = rawHigh || c >= 0x80;
  }
  const char* digits = small ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size() + path.size() / 2);
  for (const char byte : path) {
    // Unsigned, so that the shift below yields 0 to 15 for high bytes as well.
    const auto c = static_cast<unsigned char>(byte);
    // "%" is in none of these groups, so a literal one becomes "%25" and decodes back to itself.
    const bool keep = IsUnreserved(c) || c == '/' ||
                      (PathSubDelimiters.find(byte) != std::string_view::npos && plain[c]) ||
                      (c >= 0x80 && rawHigh);
    if (keep) {
      out.push_back(byte);
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace brimsel
