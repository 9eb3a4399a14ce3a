#pragma once

#include <QSize>
#include <QWidget>
#include <initializer_list>

namespace brimsel {

// Where a control of a strip lies at design size: left, top, width, height within its strip, in
// pixels at 96 dpi.
struct DesignRect {
  int Left, Top, Width, Height;
};

// A control of a strip and its design place.
struct Placed {
  QWidget* Control;
  DesignRect Design;
};

// Places the controls of one strip (listed row by row, left to right) and returns the size the
// strip needs: at least its design height and whatever the grown controls take. Controls with
// the same top form a row; a control that needs more room for its text than its design width
// (a wider desktop font, a longer caption in another language) grows, and the controls to its
// right in the row move along by as much.
QSize PlaceStrip(std::initializer_list<Placed> controls, int designHeight);

}  // namespace brimsel
