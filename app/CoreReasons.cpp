/*
 * Translates the reasons the core gives into the window's language. A reason is first looked up
 * whole in a fixed table; failing that, it is matched against the sentences that carry a variable
 * part, such as a count, a batch id or a modifier. Last, it is cut at its first ": " into a head
 * and a cause, and the cause goes through the same steps again. Text that nothing matches is shown
 * in the core's own words. The order of the steps matters, since some of the whole texts and
 * sentences contain ": " themselves.
 */
#include "app/CoreReasons.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/ShownText.h"

namespace brimsel {

namespace {

// Each reason text of the core and the text the window shows for it (the English source of its
// translations). A new reason of the core gets a line here and a translation in
// app/translations; until then it is shown as the core gives it.
struct ReasonText {
  // Known compares this with the whole reason, character by character, so it must equal the core's
  // wording exactly; a change on one side alone leaves the reason untranslated.
  std::string_view Core;
  // The source text given to tr(). It may differ from Core where the window words things its own
  // way: "destination exists" is shown as "the new name is taken".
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
    // companion files and playlists
    ReasonText{"not valid UTF-8", QT_TRANSLATE_NOOP("TCoreReasons", "not valid UTF-8")},
    ReasonText{"a new name cannot be written in Windows-1252",
               QT_TRANSLATE_NOOP("TCoreReasons", "a new name cannot be written in Windows-1252")},
    ReasonText{"a new name cannot be written in a cue sheet",
               QT_TRANSLATE_NOOP("TCoreReasons", "a new name cannot be written in a cue sheet")},
    ReasonText{"not a regular file", QT_TRANSLATE_NOOP("TCoreReasons", "not a regular file")},
    ReasonText{"cannot move the old file to the trash",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot move the old file to the trash")},
    ReasonText{"the name was taken meanwhile",
               QT_TRANSLATE_NOOP("TCoreReasons", "the name was taken meanwhile")},
    // tags filled from names: reading the name, the pattern read for names, the checked write
    ReasonText{"the name does not match the pattern",
               QT_TRANSLATE_NOOP("TCoreReasons", "the name does not match the pattern")},
    ReasonText{
        "the tags already hold every value the name gives",
        QT_TRANSLATE_NOOP("TCoreReasons", "the tags already hold every value the name gives")},
    ReasonText{"a / inside [...] cannot be read from a name",
               QT_TRANSLATE_NOOP("TCoreReasons", "a / inside [...] cannot be read from a name")},
    ReasonText{"a name is read into one field, not several",
               QT_TRANSLATE_NOOP("TCoreReasons", "a name is read into one field, not several")},
    ReasonText{"a name is read without modifiers",
               QT_TRANSLATE_NOOP("TCoreReasons", "a name is read without modifiers")},
    ReasonText{"filename cannot be read from a name",
               QT_TRANSLATE_NOOP("TCoreReasons", "filename cannot be read from a name")},
    ReasonText{"cannot write the tag", QT_TRANSLATE_NOOP("TCoreReasons", "cannot write the tag")},
    ReasonText{"the written copy fails the check",
               QT_TRANSLATE_NOOP("TCoreReasons", "the written copy fails the check")},
    ReasonText{"the file changed meanwhile",
               QT_TRANSLATE_NOOP("TCoreReasons", "the file changed meanwhile")},
    ReasonText{"cannot open the copy for writing",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot open the copy for writing")},
    ReasonText{"TagLib cannot save the ID3v2 tag",
               QT_TRANSLATE_NOOP("TCoreReasons", "TagLib cannot save the ID3v2 tag")},
    ReasonText{"TagLib failed to write the tag",
               QT_TRANSLATE_NOOP("TCoreReasons", "TagLib failed to write the tag")},
};

// Parts a reason from its cause; Shown cuts at the first one and leaves any later one to the
// cause.
constexpr std::string_view DetailSeparator = ": ";
// The head of a reason about a file of another format: "FLAC file", "Ogg Vorbis file".
constexpr std::string_view FormatFileSuffix = " file";
// The head of a pattern's unknown field: "unknown field 'albun'".
constexpr std::string_view UnknownFieldHead = "unknown field ";
// Undo's refusal of a batch that a later one blocks, around the later batch's id and a name.
constexpr std::string_view LaterBatchHead = "a later batch, ";
// Stands between the later batch's id and the file's name. The bracket it opens is closed at the
// start of LaterBatchTail, so the name comes out bare.
constexpr std::string_view LaterBatchMiddle = ", moved the same files (";
constexpr std::string_view LaterBatchTail = "); undo it first";

// A pattern's modifier that is missing or unknown, followed by the modifiers there are:
// "unknown modifier 'uper' (a width from 1 to 9, upper, lower, ascii, initial or swap)".
constexpr std::string_view MissingModifierHead = "a modifier is missing after : (";
// Unlike MissingModifierHead this ends before the bracket, because the unknown word comes first
// and has to be cut off at ModifierListOpen.
constexpr std::string_view UnknownModifierHead = "unknown modifier ";
constexpr std::string_view ModifierListOpen = " (";
constexpr std::string_view ModifierListClose = ")";
// The pieces by which ModifierList takes the list apart: this head, the lowest width, WidthTo, the
// highest width, ListComma, then the words, the last two joined by ListOr.
constexpr std::string_view WidthHead = "a width from ";
constexpr std::string_view WidthTo = " to ";
constexpr std::string_view ListComma = ", ";
constexpr std::string_view ListOr = " or ";
// A folder's companions that stay: "1 track of the folder stays", "3 tracks of the folder stay",
// "the folder's tracks go to 2 folders".
constexpr std::string_view OneTrackStays = "1 track of the folder stays";
constexpr std::string_view TracksStayTail = " tracks of the folder stay";
constexpr std::string_view TracksGoHead = "the folder's tracks go to ";
constexpr std::string_view TracksGoTail = " folders";

// Whether `text` is a count in decimal digits.
bool IsCount(std::string_view text) {
  // At most nine digits: the largest, 999999999, fits a 32-bit int, so std::stoi in Shown cannot
  // overflow. Empty text is refused by itself, since all_of accepts it and std::stoi would throw
  // on it.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Finds the row whose core text equals `core`, or gives null when there is none. The pointer leads
// into the constant table, so it stays valid as long as the program runs. Shown uses it both for a
// whole reason and for the head before a cause.
const ReasonText* Known(std::string_view core) {
  for (const ReasonText& text : ReasonTexts) {
    if (text.Core == core) return &text;
  }
  return nullptr;
}

}  // namespace

// The modifiers a pattern takes, as the core lists them: the words stay (a pattern is written
// with them), the text around them is translated.
QString TCoreReasons::ModifierList(std::string_view list) {
  // A list in another form is shown as it came, so a change in the core's wording costs the
  // translation but loses no text. The namespace is spelled out because the member Shown hides the
  // function of that name.
  if (!list.starts_with(WidthHead)) return brimsel::Shown(list);
  const std::string_view rest = list.substr(WidthHead.size());
  // With "1 to 9, upper, lower, ascii, initial or swap", `to` is 1 and `comma` is 6: the lowest
  // width is the character at 0, the highest the one at 5, and the words start at 8.
  const std::size_t to = rest.find(WidthTo);
  const std::size_t comma = rest.find(ListComma);
  // The comma must come after " to ". As " to " holds no comma, a later one lies at least four
  // characters on, so the length of the highest width taken below cannot go under zero.
  if (to == std::string_view::npos || comma == std::string_view::npos || comma < to) {
    return brimsel::Shown(list);
  }
  std::string_view words = rest.substr(comma + ListComma.size());
  QString shownWords = brimsel::Shown(words);
  // The last " or " joins the two final words. All that stands before it, commas included, is
  // passed on as one piece: "upper, lower, ascii, initial", then "swap". Without an " or " the
  // words stay as set above.
  const std::size_t last = words.rfind(ListOr);
  if (last != std::string_view::npos) {
    shownWords = tr("%1 or %2", "the last two of a list")
                     .arg(brimsel::Shown(words.substr(0, last)),
                          brimsel::Shown(words.substr(last + ListOr.size())));
  }
  return tr("a width from %1 to %2, %3")
      .arg(brimsel::Shown(rest.substr(0, to)),
           brimsel::Shown(rest.substr(to + WidthTo.size(), comma - to - WidthTo.size())),
           shownWords);
}

// A reading that does not fit falls through to the next, and the last one returns the reason as it
// came, so a caller gets text for any wording. The method calls itself for the cause after a ": ";
// each call gets at least two characters less, so the recursion ends.
QString TCoreReasons::Shown(std::string_view reason) {
  // Has to come first: "permission denied: the file may not be read" would otherwise be cut at its
  // colon into a head the table knows and a cause it does not, and come out half translated.
  if (const ReasonText* whole = Known(reason)) return tr(whole->Shown);
  // A pattern's modifier: "a modifier is missing after : (LIST)", "unknown modifier 'W' (LIST)".
  if (reason.starts_with(MissingModifierHead) && reason.ends_with(ModifierListClose)) {
    // This sentence holds ": " just before its bracket, so it has to be caught ahead of the cut at
    // DetailSeparator.
    return tr("a modifier is missing after : (%1)")
        .arg(ModifierList(
            reason.substr(MissingModifierHead.size(),
                          reason.size() - MissingModifierHead.size() - ModifierListClose.size())));
  }
  if (reason.starts_with(UnknownModifierHead) && reason.ends_with(ModifierListClose)) {
    const std::string_view rest =
        reason.substr(UnknownModifierHead.size(),
                      reason.size() - UnknownModifierHead.size() - ModifierListClose.size());
    // Searched from the end, so a " (" inside the unknown word stays with the word. In "'uper' (a
    // width from 1 to 9, upper or lower" the cut falls at 6: the word is "'uper'", quotes
    // included, and the list starts at 8.
    const std::size_t open = rest.rfind(ModifierListOpen);
    if (open != std::string_view::npos) {
      return tr("unknown modifier %1 (%2)")
          .arg(brimsel::Shown(rest.substr(0, open)),
               ModifierList(rest.substr(open + ModifierListOpen.size())));
    }
  }
  // A folder's companions that stay, and why.
  if (reason == OneTrackStays) return tr("%n track(s) of the folder stay(s)", "", 1);
  // For "3 tracks of the folder stay" the count cut out is "3", and its value chooses the plural
  // form in tr(). Anything but digits before the tail leaves the reason to the tests below.
  if (reason.ends_with(TracksStayTail)) {
    const std::string_view count = reason.substr(0, reason.size() - TracksStayTail.size());
    if (IsCount(count))
      return tr("%n track(s) of the folder stay(s)", "", std::stoi(std::string(count)));
  }
  if (reason.starts_with(TracksGoHead) && reason.ends_with(TracksGoTail)) {
    const std::string_view count = reason.substr(
        TracksGoHead.size(), reason.size() - TracksGoHead.size() - TracksGoTail.size());
    // The count only goes into the text here, with no plural form to choose, so the core's digits
    // are passed on unconverted; the check keeps other wording from being read as this sentence.
    if (IsCount(count))
      return tr("the folder's tracks go to %1 folders").arg(brimsel::Shown(count));
  }
  // Undo refused: "a later batch, ID, moved the same files (NAME); undo it first".
  if (reason.starts_with(LaterBatchHead) && reason.ends_with(LaterBatchTail)) {
    const std::string_view rest = reason.substr(
        LaterBatchHead.size(), reason.size() - LaterBatchHead.size() - LaterBatchTail.size());
    // The first match ends the id, so a file name that holds the same words stays whole.
    const std::size_t middle = rest.find(LaterBatchMiddle);
    if (middle != std::string_view::npos) {
      // One arg() call fills both places in a single pass, so a "%2" in the id or the name is not
      // mistaken for a place to fill.
      return tr("a later batch, %1, moved the same files (%2); undo it first")
          .arg(brimsel::Shown(rest.substr(0, middle)),
               brimsel::Shown(rest.substr(middle + LaterBatchMiddle.size())));
    }
  }
  // Tested ahead of the cut at DetailSeparator, so a ": " in the field's name cannot split it. The
  // quotes are passed on with the name: "unknown field 'albun'" gives "'albun'".
  if (reason.starts_with(UnknownFieldHead)) {
    return tr("unknown field %1").arg(brimsel::Shown(reason.substr(UnknownFieldHead.size())));
  }
  const std::size_t separator = reason.find(DetailSeparator);
  // With no cause to part off and no known form, the text is shown as it is; an exception's
  // message that Details passes in can end here.
  if (separator == std::string_view::npos) return brimsel::Shown(reason);
  const std::string_view headText = reason.substr(0, separator);
  // The cause is translated by the same rules: "cannot read the source: permission denied" becomes
  // "cannot read the file: permission denied" before translation. With several causes, each call
  // takes off one head.
  const QString detail =
      brimsel::Shown(DetailSeparator) + Shown(reason.substr(separator + DetailSeparator.size()));
  // Asked before the suffix test, because table texts such as "no such file" end in " file" too
  // and would pass for an audio format.
  if (const ReasonText* head = Known(headText)) return tr(head->Shown) + detail;
  // The size must be greater, not equal, so the format's name is never empty. In "FLAC file: zero
  // length" the head is "FLAC file" and the format "FLAC"; the translated cause follows the
  // translated "%1 file".
  if (headText.size() > FormatFileSuffix.size() && headText.ends_with(FormatFileSuffix)) {
    const std::string_view format = headText.substr(0, headText.size() - FormatFileSuffix.size());
    return tr("%1 file", "a file of the audio format %1").arg(brimsel::Shown(format)) + detail;
  }
  // An unknown head leaves the whole reason as it came; the cause translated above is not used,
  // even when the table knows it.
  return brimsel::Shown(reason);
}

}  // namespace brimsel
