// Copies between the map layer's 24-bit pictures and Qt's images.
#pragma once

#include <QImage>

#include "map/rgb_image.h"

namespace tv::gui {

// A null image for an empty picture.
QImage ToQImage(const tRGBImage& picture);
// Any format of image, as 24-bit RGB.
tRGBImage FromQImage(const QImage& image);

}  // namespace tv::gui
