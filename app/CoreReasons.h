#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

namespace brimsel {

// The reasons the core gives for a file it skipped, failed or left unchanged, in the window's
// language. The core's reasons are short, stable English texts, often followed by ": " and a
// detail (a path, or a further reason: "cannot create the genre folder: permission denied:
// /music/Rock"). A known head is translated and its detail shown the same way; a text the
// window does not know yet is shown as the core gave it.
class TCoreReasons {
  Q_DECLARE_TR_FUNCTIONS(TCoreReasons)

 public:
  static QString Shown(std::string_view reason);

 private:
  static QString ModifierList(std::string_view list);
};

}  // namespace brimsel
