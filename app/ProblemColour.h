#pragma once

#include <QColor>
#include <QLatin1StringView>
#include <QString>

namespace brimsel {

// The window's red, one home for it: what cannot be done or cannot be used (a conflict, a
// failure, a refusal, a name a pattern does not match, a pattern or destination that cannot be
// read). It reads on white.
constexpr QRgb ProblemColour = 0xc0392b;

// A style sheet that frames the controls of the class `widgetClass` ("QComboBox") in that red.
inline QString ProblemFrameStyle(QLatin1StringView widgetClass) {
  return QStringLiteral("%1 { border: 2px solid %2; }")
      .arg(widgetClass, QColor(ProblemColour).name());
}

// A style sheet that writes a label's text in that red.
inline QString ProblemTextStyle() {
  return QStringLiteral("color: %1;").arg(QColor(ProblemColour).name());
}

}  // namespace brimsel
