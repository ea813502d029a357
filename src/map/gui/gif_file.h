// GIF pictures through giflib: the map is reduced to 256 colours by
// giflib's own quantizer.
#pragma once

#include <QImage>
#include <string>

namespace tv::gui {

bool WriteGIF(const QImage& image, const std::string& path);

}  // namespace tv::gui
