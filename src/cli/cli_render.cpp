// tolvane-cli render: a DEM drawn as a map picture by the same painters as
// the map window, written as PNG or BMP.
#include <cstdlib>
#include <map>
#include <ostream>

#include "cli/cli_render.h"
#include "cli/archive_input.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "map/contours.h"
#include "map/image_files.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

// Deflate level of rendered PNG pictures: maps are large and the fastest
// level already shrinks them well.
constexpr int kRenderPngLevel = 1;

const std::map<std::string, int>& MapTypeNames() {
  static const std::map<std::string, int> names = {
      {"elevation", kMapElevChroma},          {"chroma", kMapElevChroma},
      {"chroma-interpolated", kMapElevChromaInterp},
      {"reflectance", kMapReflectance},       {"shaded", kMapReflectance},
      {"slope", kMapSlope},                   {"aspect", kMapAspect},
      {"grey", kMapElevGrey},                 {"grey-interpolated", kMapElevGreyInterp},
      {"bands", kMapElevBands},               {"terrain", kMapElevTerrain},
      {"terrain-interpolated", kMapElevTerrainInterp},
      {"colour-bands", kMapElevColourBands},  {"ihs", kMapElevIHS},
      {"land-sea", kMapElevLandSea},          {"spectrum", kMapElevSpectrum},
      {"contour", kMapContour},              {"merge", kMapMergeChoice}};
  return names;
}

// A real option within [lo, hi]; out-of-range values are refused with the
// range rather than drawn (a sun at -1e300 degrees has no meaning).
bool RealOption(Context& ctx, const char* name, double& value, double lo, double hi) {
  if (!ctx.args.Has(name)) return true;
  double v = 0;
  if (TextToReal(ctx.args.Value(name), v) && v >= lo && v <= hi) {
    value = v;
    return true;
  }
  ctx.err << "tolvane-cli render: " << name << " wants a number from " << RealToText(lo, -1, -3)
          << " to " << RealToText(hi, -1, -3) << "\n";
  return false;
}

bool IntervalOption(Context& ctx, const char* name, std::int32_t& value) {
  if (!ctx.args.Has(name)) return true;
  std::int32_t v = 0;
  if (TextToInt32(ctx.args.Value(name), v) && ValidContourInterval(v)) {
    value = v;
    return true;
  }
  ctx.err << "tolvane-cli render: " << name << " wants a whole number from 1 to "
          << kMaxContourInterval << "\n";
  return false;
}

bool SizeOption(Context& ctx, const char* name, int& value) {
  if (!ctx.args.Has(name)) return true;
  std::int32_t v = 0;
  if (TextToInt32(ctx.args.Value(name), v) && v >= 1 && v <= kMaxBitmapSide) {
    value = v;
    return true;
  }
  ctx.err << "tolvane-cli render: " << name << " wants a whole number from 1 to " << kMaxBitmapSide
          << "\n";
  return false;
}

}  // namespace

int RunRenderCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << "tolvane-cli render: wants IN and OUT (see render -h)\n";
    return kExitFailed;
  }
  const std::string in = pos[0], out = pos[1];
  const std::string ext = SplitPath(out).ext;
  if (ext != ".PNG" && ext != ".BMP") {
    ctx.err << "tolvane-cli render: " << out << ": pictures are written as .png or .bmp\n";
    return kExitFailed;
  }
  int mapType = kMapReflectance;
  if (ctx.args.Has("--map-type")) {
    std::string name = ctx.args.Value("--map-type");
    auto it = MapTypeNames().find(name);
    std::int32_t code = -1;
    if (it != MapTypeNames().end())
      mapType = it->second;
    else if (TextToInt32(name, code) && IsDEMMapType(code))
      mapType = code;
    else {
      ctx.err << "tolvane-cli render: unknown map type \"" << name << "\"; one of:";
      for (const auto& [n, c] : MapTypeNames()) ctx.err << " " << n;
      ctx.err << "\n";
      return kExitFailed;
    }
  }
  ProgramSettings& s = Settings();
  int width = s.DefaultMapWidth, height = s.DefaultMapHeight;
  if (!SizeOption(ctx, "--width", width) || !SizeOption(ctx, "--height", height) ||
      !RealOption(ctx, "--sun-azimuth", s.SunAzimuth, 0, 360) ||
      !RealOption(ctx, "--sun-elevation", s.SunElevation, 0, 90) ||
      !RealOption(ctx, "--vert-exag", s.VertExag, 0.001, 1000))
    return kExitFailed;
  if (ctx.args.Has("--slope-method")) {
    std::uint8_t m = 0;
    if (!TextToByte(ctx.args.Value("--slope-method"), m) || m > 7) {
      ctx.err << "tolvane-cli render: --slope-method wants 0..7\n";
      return kExitFailed;
    }
    s.SlopeAlgorithm = m;
  }
  if (ctx.args.Has("--slope-colours")) {
    static const char* const kColourings[] = {"standard", "trafficability", "grey", "rainbow", "pastel", "go-no-go"};
    const std::string c = ctx.args.Value("--slope-colours");
    int code = -1;
    for (int i = 0; i < 6; ++i)
      if (c == kColourings[i]) code = i;
    if (code < 0) {
      ctx.err << "tolvane-cli render: --slope-colours wants standard, trafficability, grey, rainbow, "
                 "pastel or go-no-go\n";
      return kExitFailed;
    }
    s.SlopeColouring = std::uint8_t(code);
  }
  int merge = kMergeNone;
  if (ctx.args.Has("--merge")) {
    const std::string m = ctx.args.Value("--merge");
    merge = m == "elevation"     ? kMergeElevation
            : m == "slope"       ? kMergeSlope
            : m == "reflectance" ? kMergeReflectance
                                 : kMergeNone;
    if (merge == kMergeNone) {
      ctx.err << "tolvane-cli render: --merge wants elevation, slope or reflectance\n";
      return kExitFailed;
    }
  }

  // Overlays and marginalia only when asked for: the plain picture is the
  // map area, whatever the settings file says.
  std::int32_t interval = s.ContourIntervalDefault, overlayInterval = 0;
  if (!IntervalOption(ctx, "--interval", interval) || !IntervalOption(ctx, "--contours", overlayInterval))
    return kExitFailed;
  s.MapGridKind = kMapGridNone;
  if (ctx.args.Has("--grid")) {
    const std::string g = ctx.args.Value("--grid");
    if (g == "utm")
      s.MapGridKind = kMapGridUTM;
    else if (g == "latlong")
      s.MapGridKind = kMapGridLatLong;
    else if (g == "both")
      s.MapGridKind = kMapGridBoth;
    else {
      ctx.err << "tolvane-cli render: --grid wants utm, latlong or both\n";
      return kExitFailed;
    }
    if (s.MapGridKind != kMapGridUTM) s.LatLongLabels = true;
  }
  s.ColourLegend = ctx.args.Flag("--legend");
  s.ScaleBar = ctx.args.Flag("--scale-bar");
  s.DeclinationDiagram = false;
  const bool mgrs = ctx.args.Flag("--mgrs");
  const bool whole = mapType == kMapContour || overlayInterval > 0 || s.MapGridKind != kMapGridNone ||
                     s.ColourLegend || s.ScaleBar || mgrs;

  int slot = 0;
  tArchiveInput input;
  std::string fileName;
  if (!input.Open(in) || !LoadDEM(slot, "DEM to render", fileName = input.LoadPath(), 0, 255, ctx.window)) {
    ctx.err << "tolvane-cli render: could not read a DEM from " << in << "\n";
    return kExitFailed;
  }
  const tSlotCloser closer(slot);

  tMapDraw map;
  map.MapPurpose = 5;
  map.SetDEMOnMap(slot, mapType);
  // Code 0 is chroma depth here, not the ElevMapType setting; code 3 is
  // already the merge SetDEMOnMap made of it.
  if (mapType != kMapMergeChoice) map.MapType = std::uint8_t(mapType);
  if (merge != kMergeNone) map.MergeMode = std::uint8_t(merge);
  map.SetMapSize(width, height);
  map.ContourInterval = mapType == kMapContour ? interval : overlayInterval;
  map.ShowMGRSZones = map.ShowMGRS100k = mgrs;
  // An IHS map takes its saturation from the shaded relief: colour by height
  // with the ground's shading in it.
  map.IHSSaturationFromReflectance = ctx.args.Flag("--ihs-from-reflectance");
  if (overlayInterval > 0) map.OverlayLists[0].push_back(kContourOverlayName);
  if (whole) {
    // Grids, contours and marginalia are drawn over the whole picture, as
    // the map window draws it.
    tRGBImage picture;
    std::string caption;
    if (!map.DrawMap(picture, caption)) {
      ctx.err << "tolvane-cli render: the DEM has no area to draw\n";
      return kExitFailed;
    }
    if (!WriteImageFile(out, picture)) {
      ctx.err << "tolvane-cli render: could not write " << out << "\n";
      return kExitFailed;
    }
    ctx.out << "Wrote " << out << " (" << picture.Width() << " x " << picture.Height() << ", "
            << Latin1ToUtf8(caption.empty() ? OpenDEMs(slot)->DEMName : caption) << ")\n";
    return kExitDone;
  }
  tRowPainter paint;
  std::string caption;
  // A map of at most 256 colours (shaded relief in greys, the elevation
  // scales) is stored one byte a pixel: a third of the file, the same
  // picture.
  tColourTable colours;
  if (!map.StartDraw(paint, caption, &colours)) {
    ctx.err << "tolvane-cli render: the DEM has no area to draw\n";
    return kExitFailed;
  }
  // Overlays and legends are not drawn here: the picture is the map area.
  // It is painted band by band straight into the file, so that the largest
  // map is never held whole beside its DEM. The file is not forced onto the
  // disk before it replaces its target: that wait costs as long as the
  // drawing, and a picture lost to a system crash is drawn again.
  const int w = map.MapWidth, h = map.MapHeight;
  const bool withProgress = double(w) * h >= 2e6;
  tProgressScope progress("Drawing map", withProgress ? tProgressKind::WithAbort : tProgressKind::None);
  int painted = 0;
  const bool written = WriteImageFile(
      out, w, h,
      [&](int first, int last, const tRowTarget& target) {
        bool go = !paint || ForEachLineBlock(first, last, h, painted, [&](int a, int b) {
          paint(a, b, target);
        });
        painted += last - first;
        return go;
      },
      kRenderPngLevel, false, colours);
  progress.End();
  if (!written) {
    ctx.err << "tolvane-cli render: could not write " << out << "\n";
    return kExitFailed;
  }
  ctx.out << "Wrote " << out << " (" << w << " x " << h << ", "
          << Latin1ToUtf8(caption.empty() ? OpenDEMs(slot)->DEMName : caption) << ")\n";
  return kExitDone;
}

}  // namespace tv::cli
