/*
 * Turns lines, shapes and text into single pixels or row spans of the target image. Lines are
 * clipped near the picture, stepped in integers and sent through Plot, which applies the clip and
 * the pen mode, while polygon rows go to the image as spans. Text takes another path: a
 * process-wide cache finds a face, renders each byte's glyph once, and hands coverage values to a
 * callback that blends them in. That cache is shared by drawing and measuring, and its mutex must
 * be held while faces or glyphs are in use.
 */
#include "map/canvas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace tv {

// ---- lines and shapes ------------------------------------------------------------

void tCanvas::SetPen(tRGB colour, int width, tPenMode mode) {
  pen_ = colour;
  width_ = std::max(width, 1);
  mode_ = mode;
}

void tCanvas::SetClip(int x0, int y0, int x1, int y1) {
  clipped_ = true;
  clip_[0] = x0, clip_[1] = y0, clip_[2] = x1, clip_[3] = y1;
}

void tCanvas::ClearClip() { clipped_ = false; }

void tCanvas::Plot(int x, int y) {
  if (!InClip(x, y)) return;
  // The pen colour plays no part here. Since 255 - (255 - c) is c, a second pass over a pixel
  // restores it.
  if (mode_ == tPenMode::kInvert) {
    tRGB c = image_.Get(x, y);
    image_.Set(x, y, tRGB{std::uint8_t(255 - c.r), std::uint8_t(255 - c.g), std::uint8_t(255 - c.b)});
  } else {
    image_.Set(x, y, pen_);
  }
}

void tCanvas::PlotBrush(int x, int y, std::vector<tPoint>* collect) {
  // An even brush reaches one pixel further right and down: width 3 gives offsets -1 to 1, width 4
  // gives -1 to 2.
  const int lo = -(width_ - 1) / 2, hi = width_ / 2;
  for (int dy = lo; dy <= hi; ++dy)
    for (int dx = lo; dx <= hi; ++dx) {
      if (collect)
        collect->push_back({x + dx, y + dy});
      else
        Plot(x + dx, y + dy);
    }
}

namespace {

// Pulls a far end of a line towards the picture so that a line of a point
// projected far away does not walk millions of pixels.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax,
              double ymax) {
  // The line is start + t * (dx, dy), and t0 to t1 is the part still inside. Each edge with p < 0
  // is being entered and raises t0; one with p > 0 is being left and lowers t1. From (0, 0) to
  // (1000, 0) with xmax 100, the right edge gives r = 100 / 1000, so t1 becomes 0.1 and the far
  // end moves to x = 100.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to divide for, so the line is either wholly
    // outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // Kept aside because the new far end is still computed from the old x0 and y0.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

}  // namespace

void tCanvas::Line(int ix0, int iy0, int ix1, int iy1) {
  // The margin exceeds the brush's reach, so a wide line running just outside the picture still
  // paints its visible edge.
  const double m = width_ + 2.0;
  double x0 = ix0, y0 = iy0, x1 = ix1, y1 = iy1;
  if (!ClipLine(x0, y0, x1, y1, -m, -m, image_.Width() + m, image_.Height() + m)) return;
  int ax = int(std::lround(x0)), ay = int(std::lround(y0));
  const int bx = int(std::lround(x1)), by = int(std::lround(y1));
  const bool invertWide = mode_ == tPenMode::kInvert && width_ > 1;
  std::vector<tPoint> pixels;
  std::vector<tPoint>* collect = invertWide ? &pixels : nullptr;
  const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  // One error term serves every direction, and a step may move in both x and y. From (0, 0) to (3,
  // 1) it starts at 3 - 1 = 2 and visits (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    if (width_ == 1)
      Plot(ax, ay);
    else
      PlotBrush(ax, ay, collect);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
  if (invertWide) {
    // Overlapping brush squares would invert a pixel twice.
    std::sort(pixels.begin(), pixels.end(),
              [](tPoint a, tPoint b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    // Removes only neighbouring duplicates, hence the sort by row and column before it.
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    for (tPoint p : pixels) Plot(p.x, p.y);
  }
}

void tCanvas::Polyline(const std::vector<tPoint>& pts, bool closed) {
  for (std::size_t i = 1; i < pts.size(); ++i) Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
  // With two points the closing line would only retrace the first.
  if (closed && pts.size() > 2) Line(pts.back().x, pts.back().y, pts[0].x, pts[0].y);
}

void tCanvas::Frame(int x0, int y0, int x1, int y1) {
  Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
}

void tCanvas::Rectangle(int x0, int y0, int x1, int y1, tRGB fill) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  FillRect(x0, y0, x1, y1, fill);
  // The frame includes its far corner while the fill stops before it, so one is subtracted to make
  // both cover the same box.
  Frame(x0, y0, x1 - 1, y1 - 1);
}

void tCanvas::FillPolygon(const std::vector<tPoint>& pts, tRGB fill) {
  if (pts.size() < 3) return;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (auto p : pts) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // Limits the row loop to the picture, however far away the vertices lie.
  ymin = std::max(ymin, 0);
  ymax = std::min(ymax, image_.Height() - 1);
  std::vector<double> xs;
  for (int y = ymin; y <= ymax; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      tPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      // The test is half-open: a vertex on the scan line counts as above it, so two edges meeting
      // there do not add a false crossing. Horizontal edges never pass, which also keeps the
      // division below from meeting zero.
      if ((a.y + 0.5 <= yc) != (b.y + 0.5 <= yc)) {
        xs.push_back(a.x + (yc - a.y - 0.5) * double(b.x - a.x) / double(b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Crossings pair up as entry and exit. A pair at 2.3 and 5.7 fills pixels 3 to 5; the + 1 is
    // there because FillRect excludes its end.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      image_.FillRect(int(std::ceil(xs[i])), y, int(std::floor(xs[i + 1])) + 1, y + 1, fill);
  }
}

void tCanvas::FillEllipse(int cx, int cy, int radius, tRGB fill) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius && InClip(cx + dx, cy + dy)) image_.Set(cx + dx, cy + dy, fill);
}

// ---- text --------------------------------------------------------------------------

namespace {

// One rendered character: left and top place the bitmap relative to the pen position and the
// baseline, and coverage holds width * rows bytes without row padding.
struct Glyph {
  int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  std::vector<std::uint8_t> coverage;
};

struct Face {
  FT_Face face = nullptr;
  int ascent = 0, height = 0;
  std::array<std::unique_ptr<Glyph>, 256> glyphs;
};

class FontCache {
public:
  static FontCache& Get() {
    static FontCache cache;
    return cache;
  }
  // The methods below do not lock; the caller takes this first and holds it for as long as it uses
  // the returned face or glyph.
  std::mutex mutex;

  // Null without the font.
  Face* FaceFor(const tFont& font) {
    if (!library_ && !failed_) {
      if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        failed_ = true;
      }
    }
    if (!library_) return nullptr;
    // Points become pixels at 96 to the inch: 8 points give 10.67, rounded to 11.
    const int pixels = std::max(1, int(std::lround(font.points * 96.0 / 72.0)));
    // Colour is left out of the key because glyphs store only coverage, so one face serves every
    // colour.
    auto key = std::make_tuple(pixels, font.bold, font.mono, font.italic);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    const std::string file = FindFile(font.mono ? "DejaVu Sans Mono" : "DejaVu Sans", font.bold, font.italic);
    if (file.empty() || FT_New_Face(library_, file.c_str(), 0, &face->face) != 0) {
      // The failure is remembered as a null entry, so a missing font is searched for once per key.
      faces_[key] = nullptr;
      return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixels));
    // FreeType metrics are in 1/64 pixel, so the shift by 6 yields whole pixels. The descender is
    // negative, so subtracting it below adds the part under the baseline.
    face->ascent = int(face->face->size->metrics.ascender >> 6);
    face->height = int((face->face->size->metrics.ascender - face->face->size->metrics.descender) >> 6);
    Face* raw = face.get();
    faces_[key] = std::move(face);
    return raw;
  }

  const Glyph& GlyphOf(Face& f, unsigned char ch) {
    auto& slot = f.glyphs[ch];
    if (slot) return *slot;
    // Stored before loading: if the load fails, the empty glyph stays cached, drawing nothing and
    // advancing by 0.
    slot = std::make_unique<Glyph>();
    // Latin-1 bytes are their own Unicode code points.
    if (FT_Load_Char(f.face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
      FT_GlyphSlot g = f.face->glyph;
      slot->width = int(g->bitmap.width);
      slot->rows = int(g->bitmap.rows);
      slot->left = g->bitmap_left;
      slot->top = g->bitmap_top;
      slot->advance = int(g->advance.x >> 6);
      slot->coverage.resize(std::size_t(slot->width) * slot->rows);
      // Copied row by row because FreeType's pitch can be larger than the width, and because the
      // next load reuses the slot's bitmap.
      for (int r = 0; r < slot->rows; ++r)
        for (int c = 0; c < slot->width; ++c)
          slot->coverage[std::size_t(r) * slot->width + c] = g->bitmap.buffer[r * g->bitmap.pitch + c];
    }
    return *slot;
  }

private:
  std::string FindFile(const char* family, bool bold, bool italic) {
    if (!FcInit()) return "";
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    // Another family standing in would change every picture: only the
    // named one is taken.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(matchedFamily)) == family &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<char*>(file);
    // The file name belongs to the match, so it has been copied into path before this frees it.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
  }

  FT_Library library_ = nullptr;
  bool failed_ = false;
  std::map<std::tuple<int, bool, bool, bool>, std::unique_ptr<Face>> faces_;
};

void Blend(tRGBImage& img, int x, int y, tRGB c, int alpha) {
  if (alpha <= 0) return;
  if (alpha >= 255) {
    img.Set(x, y, c);
    return;
  }
  tRGB b = img.Get(x, y);
  // Adding 127 rounds to nearest instead of down. Black at alpha 128 over 255 gives (0 + 255 * 127
  // + 127) / 255 = 127.
  auto mix = [alpha](int fg, int bg) { return std::uint8_t((fg * alpha + bg * (255 - alpha) + 127) / 255); };
  img.Set(x, y, tRGB{mix(c.r, b.r), mix(c.g, b.g), mix(c.b, b.b)});
}

// Draws the text along +x with the glyph pixel (gx, gy) relative to the top
// left put through `place`.
template <class Place>
bool RenderText(const std::string& text, const tFont& font, Place place) {
  FontCache& cache = FontCache::Get();
  // Held while `place` runs, so the callback must not call the text measuring functions: the mutex
  // is not recursive.
  std::lock_guard lock(cache.mutex);
  Face* f = cache.FaceFor(font);
  if (!f) return false;
  int pen = 0;
  for (unsigned char ch : text) {
    const Glyph& g = cache.GlyphOf(*f, ch);
    // Rows count down from the top of the text line: with ascent 11 and top 8, the first glyph row
    // lands at y = 3.
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.width; ++c)
        place(pen + g.left + c, f->ascent - g.top + r, g.coverage[std::size_t(r) * g.width + c]);
    pen += g.advance;
  }
  return true;
}

}  // namespace

bool tCanvas::DrawText(int x, int y, const std::string& text, const tFont& font) {
  return RenderText(text, font, [&](int gx, int gy, int a) {
    if (InClip(x + gx, y + gy)) Blend(image_, x + gx, y + gy, font.colour, a);
  });
}

bool tCanvas::DrawTextUp(int x, int y, const std::string& text, const tFont& font) {
  // Measured before RenderText takes the lock, which TextHeight also needs.
  const int h = TextHeight(font);
  return RenderText(text, font, [&](int gx, int gy, int a) {
    // The quarter turn sends text-right to picture-up: glyph pixel (5, 2) lands at (x + 2, y - 5).
    if (InClip(x + gy, y - gx)) Blend(image_, x + gy, y - gx, font.colour, a);
  }) && h > 0;
}

int TextWidth(const std::string& text, const tFont& font) {
  FontCache& cache = FontCache::Get();
  std::lock_guard lock(cache.mutex);
  Face* f = cache.FaceFor(font);
  // Without the font each byte counts as 0.6 of the pixel size, at least 1: at 8 points that is 6
  // pixels, so three bytes measure 18.
  if (!f) return int(text.size()) * std::max(1, int(std::lround(font.points * 96.0 / 72.0 * 0.6)));
  int w = 0;
  for (unsigned char ch : text) w += cache.GlyphOf(*f, ch).advance;
  return w;
}

int TextHeight(const tFont& font) {
  FontCache& cache = FontCache::Get();
  std::lock_guard lock(cache.mutex);
  Face* f = cache.FaceFor(font);
  if (!f) return int(std::lround(font.points * 96.0 / 72.0 * 1.2));
  return f->height;
}

int TextAscent(const tFont& font) {
  FontCache& cache = FontCache::Get();
  std::lock_guard lock(cache.mutex);
  Face* f = cache.FaceFor(font);
  if (!f) return int(std::lround(font.points * 96.0 / 72.0 * 0.95));
  return f->ascent;
}

bool FontAvailable() {
  FontCache& cache = FontCache::Get();
  std::lock_guard lock(cache.mutex);
  // Tests the default font only, so bold, italic or mono faces may still be missing when this
  // returns true.
  return cache.FaceFor(tFont{}) != nullptr;
}

}  // namespace tv
