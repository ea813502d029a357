// Saving a window's picture as a file: BMP, PNG, JPEG or GIF, chosen by the
// path's extension (BMP for any other). The file is written under a
// temporary name beside the target and renamed over it only when whole, so
// a failed save leaves an existing file as it was.
#pragma once

#include <QImage>
#include <string>

namespace tv::gui {

// The quality JPEG files are saved with unless the user chose another.
constexpr int kDefaultJpegQuality = 75;

bool SavePictureFile(const QImage& image, const std::string& path, int jpegQuality = kDefaultJpegQuality);

// Whether `path` names a JPEG file, whose quality the user is asked for.
bool IsJpegPath(const std::string& path);

}  // namespace tv::gui
