/*
 * Ties each reason to one fixed text, which TextOf finds by walking the table, at compile time too
 * if asked. A new reason needs an enumerator, a row and a larger array size.
 */
#pragma once

#include <array>
#include <string_view>

namespace brimsel {

// Why a file is left alone. Each has a stable short text (in the results, the JSON output and
// the window's summary), kept here in one table so that the window can translate them.
enum class ConvertReason {
  EmptyPath,
  NoCurrentFolder,
  // Also given for a folder or a device, and when looking at the path fails for another cause than
  // denied access.
  NoSuchFile,
  PermissionDenied,
  EmptyFile,
  TooShort,
  CannotRead,
  NoStream,
  CannotReadID3v2,
  // The converter compares a plan's reason with this text to decide whether the file name may
  // supply the tags, so no other reason may share it.
  NoTag,
  ID3v2NoTitleOrArtist,
  ID3v2NoTitleOrArtistID3v1Unused,
  ID3v1NoTitleOrArtist,
  TagNoTitleOrArtist,
  NoRoomForName,
  PatternEmptyName,
  AlreadyNamed,
};

struct ConvertReasonText {
  ConvertReason Reason;
  std::string_view Text;
};

// A row too many does not compile, but a missing one does: it becomes EmptyPath with no text.
inline constexpr std::array<ConvertReasonText, 17> ConvertReasonTexts = {{
    {ConvertReason::EmptyPath, "empty path"},
    {ConvertReason::NoCurrentFolder, "no current folder"},
    {ConvertReason::NoSuchFile, "no such file"},
    {ConvertReason::PermissionDenied, "permission denied: the file may not be read"},
    {ConvertReason::EmptyFile, "the file is empty"},
    {ConvertReason::TooShort, "the file is too short to hold an MPEG audio stream"},
    {ConvertReason::CannotRead, "cannot read the file"},
    {ConvertReason::NoStream, "no valid MPEG audio stream"},
    {ConvertReason::CannotReadID3v2, "cannot read the ID3v2 tag"},
    {ConvertReason::NoTag, "no ID3 tag"},
    {ConvertReason::ID3v2NoTitleOrArtist, "the ID3v2 tag has neither title nor artist"},
    {ConvertReason::ID3v2NoTitleOrArtistID3v1Unused,
     "the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used"},
    {ConvertReason::ID3v1NoTitleOrArtist, "the ID3v1 tag has neither title nor artist"},
    {ConvertReason::TagNoTitleOrArtist, "the tag has neither title nor artist"},
    {ConvertReason::NoRoomForName, "the extension leaves no room for a name"},
    {ConvertReason::PatternEmptyName, "the pattern gives the file an empty name"},
    {ConvertReason::AlreadyNamed, "already named after its tags"},
}};

constexpr std::string_view TextOf(ConvertReason reason) {
  for (const ConvertReasonText& entry : ConvertReasonTexts) {
    if (entry.Reason == reason) return entry.Text;
  }
  // Reached only by a reason without a row.
  return {};
}

}  // namespace brimsel
