/*
 * Encodes the picture fully in memory before AtomicFile is given the path, so an encoding failure
 * returns without touching the target. GIF leaves this route at once and goes to WriteGIF.
 */
#include "map/gui/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "map/gui/gif_file.h"
#include "shell/atomic_file.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

// The image format Qt encodes for a path's extension; GIF goes through
// giflib instead.
const char* QtFormatFor(const std::string& path) {
  if (IsJpegPath(path)) return "JPEG";
  return SplitPath(path).ext == ".PNG" ? "PNG" : "BMP";
}

}  // namespace

bool IsJpegPath(const std::string& path) {
  const std::string ext = SplitPath(path).ext;
  return ext == ".JPG" || ext == ".JPEG";
}

bool SavePictureFile(const QImage& image, const std::string& path, int jpegQuality) {
  if (SplitPath(path).ext == ".GIF") return WriteGIF(image, path);
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QtFormatFor(path));
  // Set for JPEG only: Qt's PNG writer would take the same number as a compression level.
  if (IsJpegPath(path)) writer.setQuality(jpegQuality);
  if (!writer.write(image)) return false;
  AtomicFile file(path);
  // The && keeps Commit from running after a failed Write.
  return file.Write(bytes.constData(), std::size_t(bytes.size())) && file.Commit();
}

}  // namespace tv::gui
