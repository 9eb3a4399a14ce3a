#include "conversion/NameRules.h"

#include <algorithm>

#include "conversion/DestinationName.h"
#include "conversion/U_Funcoes.h"
#include "platform/TextCodec.h"
#include "platform/UnicodeText.h"

namespace brimsel {

namespace {

bool WithinLimits(std::string_view name, const NameLimits& limits) {
  if (name.size() > limits.MaxBytes) return false;
  return limits.MaxUtf16Units == 0 || Utf16Units(name) <= limits.MaxUtf16Units;
}

bool IsTrailingJunk(char c) {
  return c == '.' || c == ' ';
}

// Shortened by the rule of every name: whole characters go from the end of the stem.
std::string FitStem(std::string stem, const std::string& tail, const NameLimits& limits) {
  while (!stem.empty() && !WithinLimits(stem + tail, limits)) {
    const std::size_t over = stem.size() + tail.size() > limits.MaxBytes
                                 ? stem.size() + tail.size() - limits.MaxBytes
                                 : 1;
    stem = ShortenUtf8(stem, stem.size() > over ? stem.size() - over : 0);
  }
  return stem;
}

void DropTrailingJunk(std::string& name) {
  while (!name.empty() && IsTrailingJunk(name.back())) name.pop_back();
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blank) - first + 1);
}

std::string CleanNameText(std::string_view text) {
  const std::string composed =
      TUnicodeText::Nfc(TUnicodeText::RemoveCodePoints(text, RemovedCharacters));
  return std::string(TrimBlanks(BlankControls(CleanFileName(composed))));
}

std::string AsciiNameText(std::string_view text) {
  return CleanNameText(TUnicodeText::ToAscii(text));
}

const NameLimits& LimitsOf(NameRules rules) {
  for (const NameLimits& limits : NameLimitTable) {
    if (limits.Rules == rules) return limits;
  }
  return NameLimitTable.front();
}

std::string BlankControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) {
      out.push_back(' ');
    } else if (b == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out.push_back(' ');  // U+0080-U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::size_t Utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++units;  // one per character start
    if (b >= 0xF0) ++units;           // a 4-byte character is a surrogate pair
  }
  return units;
}

bool IsReservedDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  return std::any_of(ReservedDeviceNames.begin(), ReservedDeviceNames.end(),
                     [stem](std::string_view reserved) {
                       return TTextCodec::EqualIgnoringAsciiCase(stem, reserved);
                     });
}

bool FollowsWindowsRules(std::string_view type, std::string_view source) {
  const auto listed = [](std::string_view word) {
    return std::find(WindowsFileSystems.begin(), WindowsFileSystems.end(), word) !=
           WindowsFileSystems.end();
  };
  if (listed(type)) return true;
  // FUSE names its volumes "fuse.<subtype>" or "fuseblk.<subtype>"; without a subtype the
  // mount source often names the driver ("fusefat").
  if (!type.starts_with("fuse")) return false;
  const std::size_t dot = type.find('.');
  if (dot != std::string_view::npos && listed(type.substr(dot + 1))) return true;
  const std::size_t slash = source.rfind('/');
  return listed(slash == std::string_view::npos ? source : source.substr(slash + 1));
}

std::string SafeNameComponent(std::string_view name, NameRules rules, std::string_view extension) {
  if (!name.ends_with(extension)) extension = {};
  const std::string_view rawStem = name.substr(0, name.size() - extension.size());
  std::string stem(TrimBlanks(BlankControls(
      TUnicodeText::Nfc(TUnicodeText::RemoveCodePoints(rawStem, RemovedCharacters)))));
  const std::string tail = BlankControls(extension);
  const NameLimits& limits = LimitsOf(rules);

  // The limits count the normalised name; a cut may end it in a blank, which goes too.
  stem = FitStem(std::move(stem), tail, limits);
  stem = std::string(TrimBlanks(stem));
  std::string result = stem + tail;
  if (rules == NameRules::Windows) {
    DropTrailingJunk(result);
    if (IsReservedDeviceName(result)) {
      std::size_t end = std::min(result.find('.'), result.size());
      while (end > 0 && result[end - 1] == ' ') --end;
      result = result.substr(0, end) + "_" + result.substr(end);
      // The mark may take a name at the limit past it: the stem gives way again.
      if (!WithinLimits(result, limits)) {
        const std::string kept = result.ends_with(tail) ? tail : std::string();
        result = FitStem(result.substr(0, result.size() - kept.size()), kept, limits) + kept;
        DropTrailingJunk(result);
      }
    }
  }
  // Never hidden: a name made from tags starts with anything but a dot.
  if (!result.empty() && result.front() == '.') result.front() = '_';
  return result;
}

}  // namespace brimsel
