#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brimsel {

// Which volumes' name rules a destination name must meet.
enum class NameRules {
  Posix,    // Linux file systems: no "/", no NUL, at most 255 bytes
  Windows,  // FAT, exFAT, NTFS and SMB shares: also no trailing dot or blank, no device names
};

// The choice of `--names`: a rule set, or Auto to take it from the destination's file system.
enum class NameChoice { Auto, Posix, Windows };

// The limits of one name component under a rule set.
struct NameLimits {
  NameRules Rules;
  std::size_t MaxBytes;       // UTF-8 bytes
  std::size_t MaxUtf16Units;  // UTF-16 code units (0: not limited)
};
inline constexpr std::array<NameLimits, 2> NameLimitTable = {{
    {NameRules::Posix, 255, 0},
    {NameRules::Windows, 255, 255},
}};

// The device names Windows reserves, with or without an extension, in any letter case.
inline constexpr std::array<std::string_view, 22> ReservedDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

// File system types (as /proc/self/mountinfo names them, or a FUSE subtype or source) whose
// names follow the Windows rules. A FUSE block volume without a subtype ("fuseblk") counts:
// in practice it is exfat-fuse or ntfs-3g.
inline constexpr std::array<std::string_view, 14> WindowsFileSystems = {
    "vfat", "msdos", "fat",  "exfat",   "ntfs",       "ntfs3",   "cifs",
    "smb3", "smbfs", "smb2", "fuseblk", "exfat-fuse", "fusefat", "ntfs-3g",
};

// The "--names" words and their choices.
struct NameChoiceWord {
  std::string_view Word;
  NameChoice Choice;
};
inline constexpr std::array<NameChoiceWord, 3> NameChoiceWords = {{
    {"auto", NameChoice::Auto},
    {"posix", NameChoice::Posix},
    {"windows", NameChoice::Windows},
}};

// The characters removed from every name made from tags: the bidi controls (LRM, RLM, ALM, the
// embeddings, overrides and isolates), which can make a file manager show a name reversed so
// that the extension looks like another one, and the invisible zero width space, word joiner
// and byte order mark. The joiners U+200C and U+200D stay: scripts and emoji sequences need them.
inline constexpr std::array<char32_t, 15> RemovedCharacters = {
    0x200E, 0x200F, 0x061C,                  // LRM, RLM, ALM
    0x202A, 0x202B, 0x202C, 0x202D, 0x202E,  // LRE, RLE, PDF, LRO, RLO
    0x2066, 0x2067, 0x2068, 0x2069,          // LRI, RLI, FSI, PDI
    0x200B, 0x2060, 0xFEFF,                  // zero width space, word joiner, BOM
};

// The blank that the ends of values, pattern levels and names lose.
inline constexpr char Blank = ' ';

const NameLimits& LimitsOf(NameRules rules);

// The text without the blanks at its ends; blanks inside stay as they are.
std::string_view TrimBlanks(std::string_view text);

// Tag text as it may stand in a name, the cleaning every value, pattern level and name made
// from tags gets: the RemovedCharacters go, the text is composed to NFC (a decomposed and a
// composed spelling give one name), the nine forbidden characters and the control characters
// become blanks, and the blanks at both ends go.
std::string CleanNameText(std::string_view text);

// Cleaned text transliterated to ASCII (what has no ASCII form becomes "_"), cleaned again: the
// `:ascii` modifier and `rename --ascii`.
std::string AsciiNameText(std::string_view text);

// Control characters (U+0000-U+001F, U+007F, U+0080-U+009F) become one blank each; other text,
// malformed bytes included, passes unchanged.
std::string BlankControls(std::string_view text);

// The UTF-16 code units of UTF-8 text (a 4-byte character takes two, any other one).
std::size_t Utf16Units(std::string_view text);

// Whether a name (the part before its first dot, trailing blanks ignored) is a reserved
// device name.
bool IsReservedDeviceName(std::string_view name);

// Whether a file system type (with its mount source) takes the Windows rules.
bool FollowsWindowsRules(std::string_view type, std::string_view source);

// The one seam every file or folder name made from tag text passes through: makes ONE name
// component safe under `rules`. `extension` (dot included, or empty) is the file's own
// extension, already part of `name`'s end; it is kept when the name must be shortened.
// - the RemovedCharacters go, the text is composed to NFC, control characters become blanks
//   and the name (before its extension) loses the blanks at its ends, also after a cut;
// - Windows: trailing dots and blanks go; a reserved device name gets "_" after its stem;
// - the name keeps within the limits of `rules` (counted after normalisation), shortened at a
//   character boundary before the extension;
// - a leading "." becomes "_": no name made from tags is hidden.
// The result may be empty (a name of dots and blanks under Windows); the caller treats that as
// no name, as an empty genre.
std::string SafeNameComponent(std::string_view name, NameRules rules,
                              std::string_view extension = {});

}  // namespace brimsel
