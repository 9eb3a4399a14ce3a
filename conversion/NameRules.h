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

const NameLimits& LimitsOf(NameRules rules);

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
// - control characters become blanks;
// - Windows: trailing dots and blanks go; a reserved device name gets "_" after its stem;
// - the name keeps within the limits of `rules`, shortened at a character boundary before the
//   extension;
// - a leading "." becomes "_": no name made from tags is hidden.
// The result may be empty (a name of dots and blanks under Windows); the caller treats that as
// no name, as an empty genre.
std::string SafeNameComponent(std::string_view name, NameRules rules,
                              std::string_view extension = {});

}  // namespace brimsel
