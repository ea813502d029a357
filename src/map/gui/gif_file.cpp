/*
 * Writes a QImage as a single-frame GIF. The picture is split into red, green and blue planes,
 * which giflib reduces to palette indices, and these are then encoded line by line into an
 * AtomicFile. The file is committed only if every step succeeded.
 */
#include "map/gui/gif_file.h"

#include <gif_lib.h>

#include <vector>

#include "shell/atomic_file.h"

namespace tv::gui {

bool WriteGIF(const QImage& source, const std::string& path) {
  if (source.isNull()) return false;
  QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  const int w = rgb.width(), h = rgb.height();
  const std::size_t n = std::size_t(w) * h;
  std::vector<GifByteType> red(n), green(n), blue(n), index(n);
  for (int y = 0; y < h; ++y) {
    const uchar* p = rgb.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      std::size_t i = std::size_t(y) * w + x;
      red[i] = p[3 * x];
      green[i] = p[3 * x + 1];
      blue[i] = p[3 * x + 2];
    }
  }
  int colours = 256;
  // The colour map keeps all 256 entries even if the quantizer needs fewer, as giflib wants a
  // power of two.
  std::vector<GifColorType> palette(256);
  if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(),
                        index.data(), palette.data()) == GIF_ERROR)
    return false;
  ColorMapObject* map = GifMakeMapObject(256, palette.data());
  if (!map) return false;

  AtomicFile file(path);
  if (!file.IsOpen()) {
    GifFreeMapObject(map);
    return false;
  }
  // Returning 0 instead of count makes giflib report a failed write.
  auto output = [](GifFileType* g, const GifByteType* data, int count) -> int {
    return static_cast<AtomicFile*>(g->UserData)->Write(data, std::size_t(count)) ? count : 0;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&file, output, &error);
  bool ok = gif != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, true);
    ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
      ok = EGifPutLine(gif, index.data() + std::size_t(y) * w, w) != GIF_ERROR;
    // The close comes first in the expression so that it runs, and frees the encoder, even after a
    // failed line.
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
  }
  GifFreeMapObject(map);
  ok = ok && file.Commit();
  return ok;
}

}  // namespace tv::gui
