// Layout units of the windows.
//
// Positions and sizes of the windows are given in twips (1/1440 inch). At
// 96 dpi 15 twips make one pixel; Qt scales these logical pixels on screens
// of other densities, so the windows keep their proportions everywhere.
#pragma once

#include <QRect>
#include <QSize>

namespace mo {

// Logical pixels of a length in twips, rounded to the nearest pixel.
constexpr int px(int twips) {
  return (twips + 7) / 15;
}

inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(px(left), px(top), px(width), px(height));
}

inline QSize twipsSize(int width, int height) {
  return QSize(px(width), px(height));
}

}  // namespace mo
