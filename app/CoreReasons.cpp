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
    ReasonText{"cannot read the file", QT_TRANSLATE_NOOP("TCoreReasons", "cannot read the file")},
    ReasonText{"no valid MPEG audio stream",
               QT_TRANSLATE_NOOP("TCoreReasons", "no valid MPEG audio stream")},
    ReasonText{"cannot read the ID3v2 tag",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot read the ID3v2 tag")},
    ReasonText{"no ID3 tag", QT_TRANSLATE_NOOP("TCoreReasons", "no ID3 tag")},
    ReasonText{"no current folder", QT_TRANSLATE_NOOP("TCoreReasons", "no current folder")},
    ReasonText{"the tag has neither title nor artist",
               QT_TRANSLATE_NOOP("TCoreReasons", "the tag has neither title nor artist")},
    ReasonText{"the extension leaves no room for a name",
               QT_TRANSLATE_NOOP("TCoreReasons", "the extension leaves no room for a name")},
    ReasonText{"already named after its tags",
               QT_TRANSLATE_NOOP("TCoreReasons", "already named after its tags")},
    ReasonText{"cannot create the genre folder",
               QT_TRANSLATE_NOOP("TCoreReasons", "cannot create the genre folder")},
    // the file operation
    ReasonText{"destination exists", QT_TRANSLATE_NOOP("TCoreReasons", "the new name is taken")},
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
};

constexpr std::string_view DetailSeparator = ": ";

const ReasonText* Known(std::string_view core) {
  for (const ReasonText& text : ReasonTexts) {
    if (text.Core == core) return &text;
  }
  return nullptr;
}

}  // namespace

QString TCoreReasons::Shown(std::string_view reason) {
  if (const ReasonText* whole = Known(reason)) return tr(whole->Shown);
  const std::size_t separator = reason.find(DetailSeparator);
  if (separator == std::string_view::npos) return brimsel::Shown(reason);
  const ReasonText* head = Known(reason.substr(0, separator));
  if (head == nullptr) return brimsel::Shown(reason);
  return tr(head->Shown) + brimsel::Shown(DetailSeparator) +
         Shown(reason.substr(separator + DetailSeparator.size()));
}

}  // namespace brimsel
