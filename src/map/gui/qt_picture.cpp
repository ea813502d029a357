/*
 * Both directions copy the pixels, so neither picture depends on the other's memory afterwards.
 */
#include "map/gui/qt_picture.h"

#include <algorithm>

namespace tv::gui {

QImage ToQImage(const tRGBImage& picture) {
  if (picture.Empty()) return QImage();
  const QImage view(picture.Row(0), picture.Width(), picture.Height(), qsizetype(picture.RowBytes()),
                    QImage::Format_RGB888);
  // The view only borrows the picture's rows; copy() gives the result its own.
  return view.copy();
}

tRGBImage FromQImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  tRGBImage out(rgb.width(), rgb.height());
  // QImage pads its rows to four bytes, so each is copied separately.
  for (int y = 0; y < rgb.height(); ++y) std::copy_n(rgb.constScanLine(y), out.RowBytes(), out.Row(y));
  return out;
}

}  // namespace tv::gui
