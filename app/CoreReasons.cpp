#include "app/CoreReasons.h"

#include <array>

#include "app/ShownText.h"

namespace brimsel {

namespace {

// Each reason text of the core and the text the window shows for it (the English source of its
// translations). A new reason of the core gets a line here and a translation in
// app/translations; until then it is shown as the core gives it.
struct ReasonText {
  std::string_view Core;
  const char* Shown;
};
// lupdate reads the QT_TRANSLATE_NOOP marks as they are written: no macro may hide them.
constexpr std::array ReasonTexts{
    // one file's conversion
    ReasonText{"empty path", QT_TRANSLATE_NOOP("TCoreReasons", "empty path")},
    ReasonText{"no such file", QT_TRANSLATE_NOOP("TCoreReasons", "no such file")},
    ReasonText{"permission denied: the file may not be read",
               QT_TRANSLATE_NOOP("TCoreReasons", "permission denied: the file may not be read")},
    ReasonText{"the file is empty", QT_TRANSLATE_NOOP("TCoreReasons", "the file is empty")},
    ReasonText{
        "the file is too short to hold an MPEG audio stream",
        QT_TRANSLATE_NOOP("TCoreReasons", "the file is too short to hold an MPEG audio stream")},
    ReasonText{"cannot read the file", QT_TRANSLATE_NOOP("TCoreReasons", "cannot read the file")},
    ReasonText{"no valid MPEG audio stream",
               QT_TRANSLATE_NOOP("TCoreReasons", "no valid MPEG audio stream")},
    ReasonText{"cannot read the ID3v2 tag",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot read the ID3v2 tag")},
    ReasonText{"no ID3 tag", QT_TRANSLATE_NOOP("TCoreReasons", "no ID3 tag")},
    ReasonText{"no current folder", QT_TRANSLATE_NOOP("TCoreReasons", "no current folder")},
    ReasonText{"the ID3v2 tag has neither title nor artist",
               QT_TRANSLATE_NOOP("TCoreReasons", "the ID3v2 tag has neither title nor artist")},
    ReasonText{"the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used",
               QT_TRANSLATE_NOOP(
                   "TCoreReasons",
                   "the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used")},
    ReasonText{"the ID3v1 tag has neither title nor artist",
               QT_TRANSLATE_NOOP("TCoreReasons", "the ID3v1 tag has neither title nor artist")},
    ReasonText{"the tag has neither title nor artist",
               QT_TRANSLATE_NOOP("TCoreReasons", "the tag has neither title nor artist")},
    ReasonText{"the pattern gives the file an empty name",
               QT_TRANSLATE_NOOP("TCoreReasons", "the pattern gives the file an empty name")},
    ReasonText{"the extension leaves no room for a name",
               QT_TRANSLATE_NOOP("TCoreReasons", "the extension leaves no room for a name")},
    ReasonText{"already named after its tags",
               QT_TRANSLATE_NOOP("TCoreReasons", "already named after its tags")},
    ReasonText{"cannot create the genre folder",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot create the genre folder")},
    ReasonText{"cannot create the folder",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot create the folder")},
    // other formats, read through TagLib ("FLAC file: zero length")
    ReasonText{"unrecognised format", QT_TRANSLATE_NOOP("TCoreReasons", "unrecognised format")},
    ReasonText{"empty file", QT_TRANSLATE_NOOP("TCoreReasons", "empty file")},
    ReasonText{"cannot open the file", QT_TRANSLATE_NOOP("TCoreReasons", "cannot open the file")},
    ReasonText{"damaged or cut short", QT_TRANSLATE_NOOP("TCoreReasons", "damaged or cut short")},
    ReasonText{"no audio properties", QT_TRANSLATE_NOOP("TCoreReasons", "no audio properties")},
    ReasonText{"zero length", QT_TRANSLATE_NOOP("TCoreReasons", "zero length")},
    ReasonText{"zero sample rate", QT_TRANSLATE_NOOP("TCoreReasons", "zero sample rate")},
    // the file operation
    ReasonText{"destination exists", QT_TRANSLATE_NOOP("TCoreReasons", "the new name is taken")},
    ReasonText{"a folder has the name", QT_TRANSLATE_NOOP("TCoreReasons", "a folder has the name")},
    ReasonText{
        "the journal cannot take the step; nothing was done",
        QT_TRANSLATE_NOOP("TCoreReasons", "the journal cannot take the step; nothing was done")},
    ReasonText{"interrupted", QT_TRANSLATE_NOOP("TCoreReasons", "interrupted")},
    ReasonText{"cannot change the letter case",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot change the letter case")},
    ReasonText{"destination keeps being taken",
               QT_TRANSLATE_NOOP("TCoreReasons", "destination keeps being taken")},
    ReasonText{"destination is the source itself",
               QT_TRANSLATE_NOOP("TCoreReasons", "the new name is the file itself")},
    ReasonText{"cannot move the existing file to the trash",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot move the existing file to the trash")},
    ReasonText{"not recorded in the journal",
               QT_TRANSLATE_NOOP("TCoreReasons", "not recorded in the journal")},
    ReasonText{"not a folder", QT_TRANSLATE_NOOP("TCoreReasons", "not a folder")},
    ReasonText{"folder is missing", QT_TRANSLATE_NOOP("TCoreReasons", "the folder is missing")},
    ReasonText{"source is missing", QT_TRANSLATE_NOOP("TCoreReasons", "the file is missing")},
    ReasonText{"source is not a regular file",
               QT_TRANSLATE_NOOP("TCoreReasons", "not a regular file")},
    ReasonText{"cannot read the source", QT_TRANSLATE_NOOP("TCoreReasons", "cannot read the file")},
    ReasonText{"only regular files can be moved to another file system",
               QT_TRANSLATE_NOOP("TCoreReasons",
                                 "only regular files can be moved to another file system")},
    ReasonText{"cannot remove the source",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot remove the original file")},
    // the trash
    ReasonText{"unsafe trash folder", QT_TRANSLATE_NOOP("TCoreReasons", "unsafe trash folder")},
    ReasonText{"nothing to trash",
               QT_TRANSLATE_NOOP("TCoreReasons", "nothing to move to the trash")},
    ReasonText{"no usable trash on this file system",
               QT_TRANSLATE_NOOP("TCoreReasons", "no usable trash on this file system")},
    ReasonText{"not on the trash's file system",
               QT_TRANSLATE_NOOP("TCoreReasons", "not on the trash's file system")},
    ReasonText{"the trash is on another file system",
               QT_TRANSLATE_NOOP("TCoreReasons", "the trash is on another file system")},
    ReasonText{"no free name in the trash",
               QT_TRANSLATE_NOOP("TCoreReasons", "no free name in the trash")},
    // undo
    ReasonText{"no longer there", QT_TRANSLATE_NOOP("TCoreReasons", "no longer there")},
    ReasonText{"changed since", QT_TRANSLATE_NOOP("TCoreReasons", "changed since")},
    ReasonText{"the name is taken", QT_TRANSLATE_NOOP("TCoreReasons", "the name is taken")},
    ReasonText{"cannot move the copy to the trash",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot move the copy to the trash")},
    ReasonText{"the folder is not empty",
               QT_TRANSLATE_NOOP("TCoreReasons", "the folder is not empty")},
    // system errors
    ReasonText{"permission denied", QT_TRANSLATE_NOOP("TCoreReasons", "permission denied")},
    ReasonText{"operation not permitted",
               QT_TRANSLATE_NOOP("TCoreReasons", "operation not permitted")},
    ReasonText{"no such file or folder",
               QT_TRANSLATE_NOOP("TCoreReasons", "no such file or folder")},
    ReasonText{"is a folder", QT_TRANSLATE_NOOP("TCoreReasons", "is a folder")},
    ReasonText{"no space left on device",
               QT_TRANSLATE_NOOP("TCoreReasons", "no space left on the device")},
    ReasonText{"disk quota exceeded", QT_TRANSLATE_NOOP("TCoreReasons", "disk quota exceeded")},
    ReasonText{"read-only file system", QT_TRANSLATE_NOOP("TCoreReasons", "read-only file system")},
    ReasonText{"name too long", QT_TRANSLATE_NOOP("TCoreReasons", "name too long")},
    ReasonText{"input/output error", QT_TRANSLATE_NOOP("TCoreReasons", "input/output error")},
    ReasonText{"too many levels of symbolic links",
               QT_TRANSLATE_NOOP("TCoreReasons", "too many levels of symbolic links")},
    // a naming pattern that cannot be read
    ReasonText{"a [ without its ]", QT_TRANSLATE_NOOP("TCoreReasons", "a [ without its ]")},
    ReasonText{"a ] without its [", QT_TRANSLATE_NOOP("TCoreReasons", "a ] without its [")},
    ReasonText{"a % without its closing %",
               QT_TRANSLATE_NOOP("TCoreReasons", "a % without its closing %")},
    ReasonText{"a \\ at the end escapes nothing",
               QT_TRANSLATE_NOOP("TCoreReasons", "a \\ at the end escapes nothing")},
    ReasonText{"an empty %% names no field",
               QT_TRANSLATE_NOOP("TCoreReasons", "an empty %% names no field")},
    ReasonText{
        "the width after : must be one digit from 1 to 9",
        QT_TRANSLATE_NOOP("TCoreReasons", "the width after : must be one digit from 1 to 9")},
    ReasonText{"a field name is missing",
               QT_TRANSLATE_NOOP("TCoreReasons", "a field name is missing")},
};

constexpr std::string_view DetailSeparator = ": ";
// The head of a reason about a file of another format: "FLAC file", "Ogg Vorbis file".
constexpr std::string_view FormatFileSuffix = " file";
// The head of a pattern's unknown field: "unknown field 'albun'".
constexpr std::string_view UnknownFieldHead = "unknown field ";
// Undo's refusal of a batch that a later one blocks, around the later batch's id and a name.
constexpr std::string_view LaterBatchHead = "a later batch, ";
constexpr std::string_view LaterBatchMiddle = ", moved the same files (";
constexpr std::string_view LaterBatchTail = "); undo it first";

const ReasonText* Known(std::string_view core) {
  for (const ReasonText& text : ReasonTexts) {
    if (text.Core == core) return &text;
  }
  return nullptr;
}

}  // namespace

QString TCoreReasons::Shown(std::string_view reason) {
  if (const ReasonText* whole = Known(reason)) return tr(whole->Shown);
  // Undo refused: "a later batch, ID, moved the same files (NAME); undo it first".
  if (reason.starts_with(LaterBatchHead) && reason.ends_with(LaterBatchTail)) {
    const std::string_view rest = reason.substr(
        LaterBatchHead.size(), reason.size() - LaterBatchHead.size() - LaterBatchTail.size());
    const std::size_t middle = rest.find(LaterBatchMiddle);
    if (middle != std::string_view::npos) {
      return tr("a later batch, %1, moved the same files (%2); undo it first")
          .arg(brimsel::Shown(rest.substr(0, middle)),
               brimsel::Shown(rest.substr(middle + LaterBatchMiddle.size())));
    }
  }
  if (reason.starts_with(UnknownFieldHead)) {
    return tr("unknown field %1").arg(brimsel::Shown(reason.substr(UnknownFieldHead.size())));
  }
  const std::size_t separator = reason.find(DetailSeparator);
  if (separator == std::string_view::npos) return brimsel::Shown(reason);
  const std::string_view headText = reason.substr(0, separator);
  const QString detail =
      brimsel::Shown(DetailSeparator) + Shown(reason.substr(separator + DetailSeparator.size()));
  if (const ReasonText* head = Known(headText)) return tr(head->Shown) + detail;
  if (headText.size() > FormatFileSuffix.size() && headText.ends_with(FormatFileSuffix)) {
    const std::string_view format = headText.substr(0, headText.size() - FormatFileSuffix.size());
    return tr("%1 file", "a file of the audio format %1").arg(brimsel::Shown(format)) + detail;
  }
  return brimsel::Shown(reason);
}

}  // namespace brimsel
