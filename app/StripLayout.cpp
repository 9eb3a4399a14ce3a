/*
 * Lays out the controls of a strip in one pass over the list, row by row. Each row is first
 * measured, then placed, and what it outgrew its design by is carried over to the rows below.
 */
#include "app/StripLayout.h"

#include <algorithm>

namespace brimsel {

QSize PlaceStrip(std::initializer_list<Placed> controls, int designHeight) {
  int right = 0;
  int bottom = 0;
  int designBottom = 0;
  int rowShiftY = 0;
  const Placed* rowStart = controls.begin();
  while (rowStart != controls.end()) {
    const Placed* rowEnd = rowStart;
    int designRowHeight = 0;
    int rowHeight = 0;
    // Rows are told apart by a change of Top alone, so the controls of a row must stand next to
    // each other in the list.
    while (rowEnd != controls.end() && rowEnd->Design.Top == rowStart->Design.Top) {
      designRowHeight = std::max(designRowHeight, rowEnd->Design.Height);
      rowHeight =
          std::max({rowHeight, rowEnd->Design.Height, rowEnd->Control->sizeHint().height()});
      ++rowEnd;
    }
    const int top = rowStart->Design.Top + rowShiftY;
    int shiftX = 0;
    for (const Placed* p = rowStart; p != rowEnd; ++p) {
      const int width = std::max(p->Design.Width, p->Control->sizeHint().width());
      const int height = std::max(p->Design.Height, p->Control->sizeHint().height());
      p->Control->setGeometry(p->Design.Left + shiftX, top + (rowHeight - height) / 2, width,
                              height);
      // Design width 80 and hint 100 make shiftX 20, so the next control moves from Left 90 to
      // 110.
      shiftX += width - p->Design.Width;
      right = std::max(right, p->Design.Left + shiftX + p->Design.Width);
    }
    bottom = top + rowHeight;
    designBottom = rowStart->Design.Top + designRowHeight;
    rowShiftY += rowHeight - designRowHeight;
    rowStart = rowEnd;
  }
  // The design's space below the last row is kept: designHeight 60 and designBottom 50 leave 10
  // under the real bottom.
  return {right, std::max(designHeight, bottom + (designHeight - designBottom))};
}

}  // namespace brimsel
