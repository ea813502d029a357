/*
 * Runs the map window's measuring tools, its option commands and its printing. AttachMapTools
 * connects menu actions to code that either acts at once or sets the shared mouse mode;
 * double-clicks then reach OnMapDoubleClick, which chooses the tool by that mode and moves it on
 * to its next step. A two-point tool keeps its first point in one state shared by all map windows,
 * which the live readout also uses. Marks are drawn into the picture itself, so a full redraw
 * removes them. Printing works from that same picture, either fitted to one page, cut into tiles
 * at a chosen scale, or previewed as a mosaic of pages.
 */
#include "map/gui/map_tools_gui.h"
#include "shell/gui/printer_choice.h"
#include "shell/prompts.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/grid_reference.h"
#include "geodesy/latlong_entry.h"
#include "map/canvas.h"
#include "map/colour_scales.h"
#include "map/contours.h"
#include "map/dem_index.h"
#include "map/gui/index_map_form.h"
#include "map/gui/map_form.h"
#include "map/gui/qt_picture.h"
#include "map/image_files.h"
#include "map/map_info.h"
#include "map/map_tools.h"
#include "map/overlay_options.h"
#include "map/overlays.h"
#include "map/printer_image.h"
#include "map/relief.h"
#include "shell/gui/qt_text.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

using A = tMapAction;

namespace {

// The state of the two-point tools, shared by every map window.
struct ToolState {
  // The first point in grid columns and rows; pixel holds the same point in picture pixels, for
  // drawing.
  double col = 0, row = 0;
  QPoint pixel;
  // Running length of a chain of distance legs; reset when a tool starts, at a new first point and
  // when the user ends the chain.
  double totalKm = 0;
  // Distance in kilometres and bearing in degrees, kept between uses as the defaults for the next
  // question.
  double offsetKm = 1, offsetBearing = 0;
  int datumLabels = 0;  // 0 none, 1 lat/long difference, 2 UTM difference
} gTool;

// Draws on the window's picture through the shared drawing surface.
template <class Draw>
void DrawOnMap(TMapForm& form, Draw draw) {
  // Copies the picture, draws on the copy and puts it back. SetImage also clears the rubber band.
  tRGBImage img = FromQImage(form.ImageWidget()->Image());
  tCanvas canvas(img);
  draw(canvas);
  form.ImageWidget()->SetImage(ToQImage(img));
}

// The tools' lines: black, 3 pixels, inverting (drawn twice they vanish).
void ToolLine(TMapForm& form, QPoint a, QPoint b) {
  DrawOnMap(form, [&](tCanvas& c) {
    c.SetPen(kBlack, 3, tPenMode::kInvert);
    c.Line(a.x(), a.y(), b.x(), b.y());
  });
}

void ShowTextWindow(TMapForm& form, const std::string& title, const std::vector<std::string>& lines) {
  // The dialog does not block, so it must delete itself when closed; the map window owns it until
  // then.
  auto* d = new QDialog(&form);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(ToQt(title));
  auto* l = new QVBoxLayout(d);
  auto* text = new QPlainTextEdit(d);
  text->setReadOnly(true);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  std::string all;
  for (const auto& s : lines) all += s + "\n";
  text->setPlainText(ToQt(all));
  l->addWidget(text);
  d->resize(420, 360);
  d->show();
}

// Turns a picture pixel into grid coordinates. Off the map it returns false and sets both to 0,
// which callers must not take for a real cell.
bool GridOf(TMapForm& form, QPoint p, double& col, double& row) {
  const std::optional<tGridPoint> g = form.MapDraw().ScreenToGrid({double(p.x()), double(p.y())});
  col = g ? g->column : 0;
  row = g ? g->row : 0;
  return g.has_value();
}

// The map must have a DEM, as its pointer is used unchecked.
std::string PointText(const tMapDraw& map, double col, double row) {
  const auto [lat, lon] = map.DEM()->GridToLatLong({col, row});
  return LocationText(map.DisplayDatum, lat, lon);
}

void Redraw(TMapForm& form) { form.DrawColoredMap(); }

void StartTool(int mode) {
  gTool.totalKm = 0;
  SetMouseMode(mode);
}

// ---- the double-click tools -----------------------------------------------------

void DatumShiftTool(TMapForm& form, QPoint p) {
  tMapDraw& map = form.MapDraw();
  const std::optional<tLatLongDeg> here = map.ScreenToLatLong({double(p.x()), double(p.y())});
  if (!here) return;
  const double lat = here->latDeg, lon = here->lonDeg;
  const tDatumShift shift = DatumShiftAt(map.DisplayDatum.datumCode, map.SecondDatum.datumCode, lat, lon);
  if (gTool.datumLabels > 0) {
    // Labels the length of the shift, not its two parts: 30 east and 40 north give 50.
    const double d = gTool.datumLabels == 1 ? std::hypot(shift.llE, shift.llN) : std::hypot(shift.utmE, shift.utmN);
    DrawOnMap(form, [&](tCanvas& c) {
      c.FillEllipse(p.x(), p.y(), 2, kRed);
      c.DrawText(p.x() + 2, p.y() + 2, RealToText(d, -1, 1), tFont{8, true, false, kRed});
    });
  }
  const auto& l = shift.lines;
  // The tool stays active for further points until the answer is no.
  if (!AskYesNo(l[0] + "\n" + l[1] + "\n\n" + l[2] + "\n" + l[3] + "\n\nAnother")) SetMouseMode(kMouseIdle);
}

// Centres the view on p. The factor divides the old full extent to give the new half extent: with
// 100 columns shown, 4 gives 25 on either side, so twice as close; 2 gives 50, the same scale; 1
// gives 100, twice as wide.
void Recenter(TMapForm& form, QPoint p, int factor) {
  tMapDraw& map = form.MapDraw();
  tDEMDataSet* dem = map.DEM();
  const std::optional<tLatLongDeg> here =
      dem ? map.ScreenToLatLong({double(p.x()), double(p.y())}) : std::nullopt;
  if (!here) return;
  const double lat = here->latDeg, lon = here->lonDeg;
  LogLine("Center map on " + LatLongText(Settings().LatLongFormat, lat, lon));
  LogLine("Recenter map on " + LatLongText(Settings().LatLongFormat, lat, lon));
  const auto [c0, r0] = dem->LatLongToGrid({lat, lon});
  const double hw = (map.GridColMax - map.GridColMin) / factor, hh = (map.GridRowMax - map.GridRowMin) / factor;
  const double lastCol = dem->DEMHeader.ColCount - 1, lastRow = dem->DEMHeader.RowCount - 1;
  // Each limit is clamped by itself, so near an edge the view shrinks instead of sliding: a centre
  // of 10 with a half width of 25 gives columns 0 to 35.
  map.GridColMin = std::clamp(c0 - hw, 0.0, lastCol);
  map.GridColMax = std::clamp(c0 + hw, 0.0, lastCol);
  map.GridRowMin = std::clamp(r0 - hh, 0.0, lastRow);
  map.GridRowMax = std::clamp(r0 + hh, 0.0, lastRow);
  // The size and corners are worked out from the new grid limits, so this must follow the clamping
  // and come before the redraw.
  map.SetMapSize(Settings().DefaultMapWidth, Settings().DefaultMapHeight);
  map.ComputeCorners();
  Redraw(form);
  SetMouseMode(kMouseIdle);
}

void RecenterMenu(TMapForm& form, QPoint p) {
  QMenu menu(&form);
  menu.addAction(QStringLiteral("Zoom In"), &form, [&form, p] { Recenter(form, p, 4); });
  menu.addAction(QStringLiteral("No Zoom"), &form, [&form, p] { Recenter(form, p, 2); });
  menu.addAction(QStringLiteral("Zoom Out"), &form, [&form, p] { Recenter(form, p, 1); });
  // Blocks until the menu closes. Dismissing it changes nothing and leaves the mouse mode on.
  menu.exec(form.ImageWidget()->mapToGlobal(p));
}

// Asks for reach and step, then draws the blocking points found round the clicked cell and lists
// the table in a window. The mode is left on, so another double-click starts again. The caller has
// already checked that there is a DEM.
void HorizonAt(TMapForm& form, QPoint /*p*/, double col, double row) {
  tMapDraw& map = form.MapDraw();
  double reach = 5000, step = 5;
  if (!AskReal(kPromptReachDistance, reach) || !AskReal(kPromptAzimuthIncrement, step)) return;
  std::string reason;
  if (!ValidHorizonRequest(step, reach, reason)) {
    ShowInfo(reason);
    return;
  }
  std::vector<tHorizon> rays;
  auto lines = HorizonBlockingTable(*map.DEM(), col, row, step, reach, PointText(map, col, row), &rays);
  DrawOnMap(form, [&](tCanvas& c) {
    c.SetPen(kRed, 2);
    std::vector<tPoint> pts;
    for (const auto& h : rays) {
      // Directions without a blocking point are left out, so the line joins the neighbours on
      // either side.
      if (!h.found) continue;
      pts.push_back(map.GridToScreen({h.col, h.row}));
    }
    c.Polyline(pts, true);
  });
  ShowTextWindow(form, "Horizon Blocking Angles", lines);
}

void PointSlopeAt(TMapForm& form, QPoint p, double col, double row) {
  tMapDraw& map = form.MapDraw();
  const tDEMDataSet& dem = *map.DEM();
  // Slopes are computed at a grid node, so the click is rounded to the nearest: 12.6 becomes
  // column 13. The location text still uses the exact point.
  const int c = int(std::lround(col)), r = int(std::lround(row));
  std::string t = "Point: " + PointText(map, col, row) + "\n     " + PointClassName(dem, c, r) + "\n";
  for (int m = 0; m <= 7; ++m) {
    const tSlopeAspect sa = SlopeAndAspect(dem, c, r, m);
    char buf[64];
    // An incomplete neighbourhood reads 32767, as the slope maps mark it.
    std::snprintf(buf, sizeof buf, "%8.2f", sa.Valid() ? sa.slope * 100 : double(kNoValue));
    t += std::string(buf) + "%   " + SlopeAlgorithmName(m) + "\n";
  }
  DrawOnMap(form, [&](tCanvas& cv) { cv.FillEllipse(p.x(), p.y(), 3, kRed); });
  const bool again = AskYesNo(t + "\n\nAnother point");
  Redraw(form);  // the mark goes with the question
  if (!again) SetMouseMode(kMouseIdle);
}

}  // namespace

std::string LiveToolText(TMapForm& form, QPoint pos) {
  tMapDraw& map = form.MapDraw();
  double col, row;
  // The tests run in this order because GridOf needs a DEM, and it is GridOf that gives col and
  // row their values.
  if (!MouseModeWaitsForSecondPoint(MouseMode()) || !map.DEM() || !GridOf(form, pos, col, row)) return "";
  return LiveMeasureText(map, gTool.col, gTool.row, col, row);
}

// A null point means no line, which is how Readout hides it when no second point is awaited.
QPoint ToolFirstPoint() { return MouseModeWaitsForSecondPoint(MouseMode()) ? gTool.pixel : QPoint(); }

// One step of the tools' state machine. Clicks without a DEM or off the grid are ignored and leave
// the mode unchanged. A two-point tool uses two modes: the first stores the point in gTool, the
// second measures to the new click.
void OnMapDoubleClick(TMapForm& form, QPoint p) {
  tMapDraw& map = form.MapDraw();
  if (!map.DEM()) return;
  double col, row;
  if (!GridOf(form, p, col, row)) return;
  const int mode = MouseMode();
  // Stores this click as the first point before the mode changes, since the live readout reads
  // gTool as soon as the second mode is on.
  auto first = [&](int next) {
    gTool.col = col;
    gTool.row = row;
    gTool.pixel = p;
    SetMouseMode(next);
  };
  switch (mode) {
    case kMouseDistanceFirst:  // a new first point starts a new total
      gTool.totalKm = 0;
      first(kMouseDistanceSecond);
      break;
    case kMouseDistanceSecond: {
      const std::string msg =
          DistanceMessage(map, {gTool.col, gTool.row}, {gTool.pixel.x(), gTool.pixel.y()}, {col, row},
                          {p.x(), p.y()}, gTool.totalKm);
      ToolLine(form, gTool.pixel, p);
      // Yes makes this end the start of the next leg and stays in the same mode, so A to B is
      // followed by B to C with the total carried on. No clears the total and ends the tool.
      if (AskYesNo(msg)) {
        gTool.col = col;
        gTool.row = row;
        gTool.pixel = p;
      } else {
        gTool.totalKm = 0;
        SetMouseMode(kMouseIdle);
      }
      break;
    }
    case kMouseBearingFirst: first(kMouseBearingSecond); break;
    case kMouseBearingSecond:
      ToolLine(form, gTool.pixel, p);
      // Unlike distance, another bearing starts from a fresh first point.
      SetMouseMode(AskYesNo(BearingMessage(map, gTool.col, gTool.row, col, row)) ? kMouseBearingFirst
                                                                                   : kMouseIdle);
      break;
    case kMouseSlopeFirst: first(kMouseSlopeSecond); break;
    case kMouseSlopeSecond: {
      tAverageSlope s;
      std::string reason;
      if (!AverageSlope(*map.DEM(), gTool.col, gTool.row, col, row, s, reason)) {
        ShowInfo(reason);
        // After a failure the tool asks for a new first point instead of ending.
        SetMouseMode(kMouseSlopeFirst);
        break;
      }
      ToolLine(form, gTool.pixel, p);
      char buf[160];
      std::snprintf(buf, sizeof buf, "Average Slope: %.2f%%  or %.1f\xB0  over: %.2f km\nAnother", s.percent,
                    s.degrees, s.metres / 1000);
      SetMouseMode(AskYesNo(buf) ? kMouseSlopeFirst : kMouseIdle);
      break;
    }
    case kMouseCentreMap: RecenterMenu(form, p); break;
    case kMouseOffsetPoint: {
      tEastNorthM plane = map.DEM()->GridToProjected({col, row});
      // The bearing runs clockwise from north, so the sine goes to easting and the cosine to
      // northing: 2 km at 90 degrees adds 2000 m east and nothing north.
      plane.eastingM += gTool.offsetKm * 1000 * std::sin(gTool.offsetBearing * kDegToRad);
      plane.northingM += gTool.offsetKm * 1000 * std::cos(gTool.offsetBearing * kDegToRad);
      const auto [c2, r2] = map.DEM()->ProjectedToGrid(plane);
      const tPoint end = map.GridToScreen({c2, r2});
      ToolLine(form, p, QPoint(end.x, end.y));
      if (!AskYesNo(kPromptAnotherOffset)) SetMouseMode(kMouseIdle);
      break;
    }
    case kMouseDatumShift: DatumShiftTool(form, p); break;
    case kMouseCompareSlopes: PointSlopeAt(form, p, col, row); break;
    case kMouseHorizonBlocking: HorizonAt(form, p, col, row); break;
    default: break;
  }
}

// Enables and connects the tool actions of one window. Call it once per window, after its actions
// exist: a second call would connect them again, and a toggle such as the MGRS zones would then
// flip twice per click.
void AttachMapTools(TMapForm& form) {
  TMapForm* f = &form;
  auto wire = [f](tMapAction name, auto fn) {
    // Actions the window does not have are skipped. With the window as context, Qt drops the
    // connection when it is destroyed.
    if (QAction* a = f->Action(name)) {
      a->setEnabled(true);
      QObject::connect(a, &QAction::triggered, f, fn);
    }
  };
  auto tool = [&](tMapAction name, int mode) { wire(name, [mode] { StartTool(mode); }); };
  tool(A::Distance1, kMouseDistanceFirst);
  tool(A::DistanceButton, kMouseDistanceFirst);
  tool(A::Bearing1, kMouseBearingFirst);
  tool(A::Slope1, kMouseSlopeFirst);
  tool(A::Horizonblocking1, kMouseHorizonBlocking);
  tool(A::Pointslope1, kMouseCompareSlopes);
  tool(A::CenterDisplay1, kMouseCentreMap);
  tool(A::CenterMap, kMouseCentreMap);
  wire(A::Offset1, [] {
    // Both answers go into copies, so cancelling the second question does not keep a changed
    // distance.
    double km = gTool.offsetKm, bearing = gTool.offsetBearing;
    if (!AskReal(kPromptOffsetDistance, km) || !AskReal(kPromptOffsetBearing, bearing)) return;
    gTool.offsetKm = km;
    gTool.offsetBearing = bearing;
    SetMouseMode(kMouseOffsetPoint);
  });
  wire(A::Datumshift1, [f] {
    QMenu menu(f);
    const char* items[] = {"No Labels", "Label Lat/Long difference", "Label UTM difference"};
    // The number stored is the index in items, not the place in the menu, where "No Labels" comes
    // last.
    for (int i : {1, 2, 0})
      menu.addAction(QLatin1String(items[i]), f, [i] { gTool.datumLabels = i; });
    menu.exec(QCursor::pos());
    // The tool also starts when the menu is dismissed, with the label choice left as it was.
    SetMouseMode(kMouseDatumShift);
  });
  // Shared by the contour commands. An overlay is drawn into the present picture and goes with the
  // next redraw; otherwise the map's type changes and the whole map is drawn as contours.
  auto contourOptions = [f](bool overlay) {
    if (!ContourOptions(f->MapDraw(), overlay)) return;
    if (overlay) {
      tRGBImage img = FromQImage(f->ImageWidget()->Image());
      if (OverlayContours(f->MapDraw(), img)) f->ImageWidget()->SetImage(ToQImage(img));
    } else {
      f->MapDraw().MapType = kMapContour;
      Redraw(*f);
    }
  };
  wire(A::DEMindexfile1, [f] {
    std::string path = Settings().DEMIndexFile;
    int filter = 1;
    if (!OpenFileDialog("DEM index file", "DEM Index|*.DIX;*.DIN", path, filter)) return;
    std::vector<tIndexedDEM> entries;
    std::string reason;
    if (!ReadDEMIndex(path, entries, reason)) {
      ShowInfo(reason);
      return;
    }
    // Remembered only after the file has been read, so a bad choice does not replace the last good
    // one.
    Settings().DEMIndexFile = path;
    QImage picture = f->ImageWidget()->Image().convertToFormat(QImage::Format_RGB888);
    // A count of 0 means nothing overlapped the map, and the user is told.
    if (DrawDEMIndexOverlay(picture, f->MapDraw(), entries) == 0)
      ShowInfo("No DEM of " + path + " lies on this map");
    f->ImageWidget()->SetImage(picture);
  });
  wire(A::Contour1, [contourOptions] { contourOptions(false); });
  wire(A::Contourinterval1, [contourOptions] { contourOptions(false); });
  wire(A::OverlayContour1, [contourOptions] { contourOptions(true); });
  wire(A::MapMarginalia1, [f] {
    // Lends the dialog the present picture for its preview; the empty image afterwards releases it
    // whether or not anything changed.
    SetMarginaliaPreview(f->ImageWidget()->Image());
    const bool changed = MarginaliaOptions(f->MapDraw());
    SetMarginaliaPreview(QImage());
    if (changed) Redraw(*f);
  });
  wire(A::Scalebar1, [f] {
    DrawOnMap(*f, [f](tCanvas& c) { DrawScaleBar(f->MapDraw(), c, 10, f->MapDraw().MapHeight - 30); });
  });
  for (tMapAction name : {A::Grid1, A::Grid2, A::GridButton})
    wire(name, [f] {
      if (GridOptions(f->MapDraw())) Redraw(*f);
    });
  for (const auto& item : {std::pair{A::MGRSGridZones1, true}, std::pair{A::MGRS100KSquares1, false}}) {
    // A copy, not a structured binding: a lambda may not capture those
    // before C++20's compilers all allow it.
    const tMapAction name = item.first;
    const bool zones = item.second;
    if (QAction* a = f->Action(name)) a->setCheckable(true);
    wire(name, [f, zones] {
      bool& on = zones ? f->MapDraw().ShowMGRSZones : f->MapDraw().ShowMGRS100k;
      on = !on;
      // Triggering a checkable action already flips its tick. Setting it from the map's flag keeps
      // the two in step.
      if (QAction* a = f->Action(zones ? A::MGRSGridZones1 : A::MGRS100KSquares1)) a->setChecked(on);
      Redraw(*f);
    });
  }
  for (tMapAction name : {A::Info1, A::InfoButton})
    wire(name, [f] { ShowInfo(MapInformationText(f->MapDraw())); });
  wire(A::Mapwindowcorners1, [f] { ShowTextWindow(*f, "Map window corners and center", MapCornerLines(f->MapDraw())); });
  wire(A::Whereis1, [f] {
    tMapDraw& map = f->MapDraw();
    do {
      // Suggests the centre of the map, without the left margin, as the first location; it is
      // worked out afresh for each round.
      const std::optional<tLatLongDeg> centre =
          map.ScreenToLatLong({map.LeftMargin + map.MapWidth / 2.0, map.MapHeight / 2.0});
      if (!centre) return;
      double lat = centre->latDeg, lon = centre->lonDeg;
      if (!GetLatLong("Location to plot on map", lat, lon, &map.DisplayDatum)) return;
      const std::optional<tPoint> pixel = LatLongToScreen(map, {lat, lon});
      if (!pixel) return;
      const int x = pixel->x, y = pixel->y;
      // The right and bottom limits are exclusive: with a left margin of 40 and a width of 600, x
      // = 639 is inside and 640 is east.
      const bool north = y < 0, south = y >= map.MapHeight, west = x < map.LeftMargin,
                 east = x >= map.LeftMargin + map.MapWidth;
      if (north || south || west || east) {
        // The two parts combine, so a point beyond a corner reads "NW" or "SE".
        ShowInfo(std::string("Point offscreen to the ") + (north ? "N" : south ? "S" : "") +
                 (west ? "W" : east ? "E" : ""));
      } else {
        // The point is marked, so the user sees where it is.
        DrawOnMap(*f, [&](tCanvas& c) {
          c.SetPen(kRed, 2);
          c.Line(x - 6, y, x + 6, y);
          c.Line(x, y - 6, x, y + 6);
        });
      }
    } while (AskYesNo(kPromptAnotherLocation));
  });
  wire(A::Printedmapsize1, [f] {
    ProgramSettings& s = Settings();
    double scale = s.PrinterScale;
    if (!AskReal(kPromptPrinterScale, scale)) return;
    double w, h;
    const QImage& img = f->ImageWidget()->Image();
    if (!PrintedMapSize(f->MapDraw(), img.width(), img.height(), scale, w, h)) {
      ShowInfo("The printer scale must be above 0");
      return;
    }
    // Stored only once the size could be computed, so a scale that was refused is not kept.
    s.PrinterScale = scale;
    ShowInfo("Map width:" + RealToText(w, -1, 2) + "\"\nMap height:" + RealToText(h, -1, 2) + "\"");
  });
  QObject::connect(form.ImageWidget(), &TMapImage::MouseDoubleClicked, &form,
                   [f](QPoint p) { OnMapDoubleClick(*f, p); });
  if (QAction* recenter = form.Action(A::Recenter1)) {
    recenter->setEnabled(true);
    QObject::connect(recenter, &QAction::triggered, f, [f] {
      // There is no click to take the place from, so the cursor's position when the command runs
      // becomes the centre.
      RecenterMenu(*f, f->ImageWidget()->mapFromGlobal(QCursor::pos()));
    });
  }
}

// ---- printing -------------------------------------------------------------------


void PrintQuick(QPrinter& printer, const QImage& img) {
  QPainter p(&printer);
  const QRect page = p.viewport();
  const double k = QuickPrintScale(img.width(), img.height(), page.width(), page.height());
  const int copies = std::max(1, printer.copyCount());
  for (int i = 0; i < copies; ++i) {
    // The printer starts with a page open, so a new one is needed only between copies.
    if (i > 0) printer.newPage();
    p.drawImage(QRect(page.x(), page.y(), int(img.width() * k), int(img.height() * k)), img);
  }
}

void QuickPrint(TMapForm& form) {
  LogLine("Quick print selected");
  // Without a system printer the print dialog still prints to a PDF file.
  QPrinter printer;
  if (!ChoosePrinter(kMapPrintDialog, printer, false)) return;
  // Through a temporary picture file, as the printer reads it back.
  const std::string temp = TempFolder() + "quickprint.bmp";
  if (!WriteBMP(temp, FromQImage(form.ImageWidget()->Image()))) return;
  tRGBImage back;
  const bool read = ReadBMP(temp, back);
  // Removed before the result is looked at, so the file goes even when reading failed.
  std::remove(temp.c_str());
  if (!read) return;
  PrintQuick(printer, ToQImage(back));
}

// Prints the picture widthInches wide over as many pages as it takes and returns the number of
// pages, copies included. A width that is not above 0, NaN included, or an empty picture prints
// nothing and returns 0.
int PrintTiled(QPrinter& printer, const QImage& img, double widthInches, bool forceBW) {
  if (!(widthInches > 0) || img.isNull()) return 0;
  QPainter p(&printer);
  const QRect page = p.viewport();
  const double imagePerInch = img.width() / widthInches;
  // Picture pixels that fill one page. A picture 1200 pixels wide printed 12 inches wide has 100
  // pixels per inch; a page of 2400 dots at 300 per inch is 8 inches, so a tile takes 800 pixels
  // and the picture needs two columns, of 800 and 400. At least 1 keeps the loops below moving.
  const int tileW = std::max(1, int(std::lround(page.width() * imagePerInch / printer.resolution())));
  const int tileH = std::max(1, int(std::lround(page.height() * imagePerInch / printer.resolution())));
  int pages = 0;
  for (int copy = 0; copy < std::max(1, printer.copyCount()); ++copy)
    for (int x = 0; x < img.width(); x += tileW)
      for (int y = 0; y < img.height(); y += tileH) {
        // Tiles go down each column before the next one to the right. The last in a row or column
        // is cut to what is left of the picture.
        QImage tile = img.copy(x, y, std::min(tileW, img.width() - x), std::min(tileH, img.height() - y))
                          .convertToFormat(QImage::Format_RGB32);
        // Anything not pure white turns black, pale greys included. The RGB32 format lets setPixel
        // take a colour directly.
        if (forceBW)
          for (int ty = 0; ty < tile.height(); ++ty)
            for (int tx = 0; tx < tile.width(); ++tx)
              if (tile.pixel(tx, ty) != qRgb(255, 255, 255)) tile.setPixel(tx, ty, qRgb(0, 0, 0));
        if (pages > 0) printer.newPage();
        ++pages;
        // A partial tile fills its share of the page, so the scale holds: 400 of 800 pixels cover
        // half the width.
        p.drawImage(QRect(page.x(), page.y(), int(double(tile.width()) / tileW * page.width()),
                          int(double(tile.height()) / tileH * page.height())),
                    tile);
      }
  return pages;
}

void PreparePrinterImage(TMapForm& form) {
  const std::string path =
      WritePrinterImage(form.MapDraw(), FromQImage(form.ImageWidget()->Image()));
  // An empty path is how WritePrinterImage reports failure.
  if (path.empty())
    ShowInfo("The printer image could not be written");
  else
    LogLine("Printer image: " + path);
}

// Shows how the map would spread over pages at the stored scale and prints it from there. The
// button handlers capture local variables by reference, which holds because exec blocks until the
// dialog closes.
void PrintPreview(TMapForm& form) {
  tMapDraw& map = form.MapDraw();
  ProgramSettings& s = Settings();
  QPrinter printer;
  QDialog d(&form);
  d.setWindowTitle(QStringLiteral("Map Print Preview"));
  auto* v = new QVBoxLayout(&d);
  auto* pages = new QLabel(&d);
  auto* size = new QLabel(&d);
  auto* preview = new QLabel(&d);
  auto* scaleButton = new QPushButton(&d);
  v->addWidget(pages);
  v->addWidget(size);
  v->addWidget(preview);
  auto* row = new QHBoxLayout;
  auto* setup = new QPushButton(QStringLiteral("Printer setup"), &d);
  auto* print = new QPushButton(QStringLiteral("Print to scale"), &d);
  auto* close = new QPushButton(QStringLiteral("OK (Close)"), &d);
  for (auto* b : {scaleButton, setup, print, close}) row->addWidget(b);
  v->addLayout(row);
  // Taken once, so preview and print use the same picture while the dialog is open.
  const QImage img = form.ImageWidget()->Image();
  double W = 0, H = 0;
  int across = 1, down = 1;
  // Recalculates page count, size text and mosaic. It must run after each change of scale or
  // printer, since both decide how many pages are needed.
  auto recompute = [&] {
    scaleButton->setText(ToQt("Scale 1:" + IntToText(RoundEven(s.PrinterScale))));
    // On failure the earlier size and preview stay; W is still 0 if none was ever computed.
    if (!PrintedMapSize(map, img.width(), img.height(), s.PrinterScale, W, H)) return;
    LogLine("Printer scale, 1:" + IntToText(RoundEven(s.PrinterScale)));
    const std::string wh = RealToText(W, -1, 2) + " by " + RealToText(H, -1, 2) + "\"";
    LogLine(" Map size: " + wh);
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    // The printable area in inches, from dots divided by dots per inch.
    const double pw = paper.width() / printer.resolution(), ph = paper.height() / printer.resolution();
    // A part page counts as a whole one: 20 inches on paper 8 inches wide gives 3 across.
    across = int(W / pw) + 1;
    down = int(H / ph) + 1;
    pages->setText(ToQt(IntToText(across * down) + " pages, " + IntToText(across) + " w x " +
                        IntToText(down) + " h"));
    size->setText(ToQt(wh));
    // The page mosaic reduced to at most 400 pixels a side.
    const int k = std::max(1, int(std::ceil(std::max(across * pw, down * ph) * 96 / 400)));
    const int mw = int(across * pw * 96 / k), mh = int(down * ph * 96 / k);
    // One pixel more each way, because drawRect puts its right and bottom lines at mw and mh.
    QImage mosaic(mw + 1, mh + 1, QImage::Format_RGB888);
    mosaic.fill(Qt::white);
    QPainter p(&mosaic);
    p.drawImage(QRect(0, 0, int(W * 96 / k), int(H * 96 / k)), img);
    p.setPen(QPen(Qt::lightGray, 9));
    p.drawRect(QRect(0, 0, int(W * 96 / k), int(H * 96 / k)));
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    for (int i = 1; i < across; ++i) p.drawLine(int(i * pw * 96 / k), 0, int(i * pw * 96 / k), mh);
    for (int j = 1; j < down; ++j) p.drawLine(0, int(j * ph * 96 / k), mw, int(j * ph * 96 / k));
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(QRect(0, 0, mw, mh));
    // Painting must end before the image is turned into a pixmap.
    p.end();
    preview->setPixmap(QPixmap::fromImage(mosaic));
  };
  recompute();
  QObject::connect(scaleButton, &QPushButton::clicked, &d, [&] {
    double scale = s.PrinterScale;
    if (!AskReal(kPromptMapScale, scale)) return;
    if (!(scale > 0)) {
      ShowInfo("The printer scale must be above 0");
      return;
    }
    s.PrinterScale = scale;
    recompute();
  });
  QObject::connect(setup, &QPushButton::clicked, &d, [&] {
    // The result is ignored: after a cancel the recalculation simply runs again with the printer
    // as it stands.
    ChoosePrinter(kMapPrintDialog, printer, false);
    recompute();
  });
  QObject::connect(print, &QPushButton::clicked, &d, [&] {
    // W stays 0 until a size has been computed, so printing waits for a valid scale before it asks
    // for a printer.
    if (!(W > 0) || !ChoosePrinter(kMapPrintDialog, printer, false)) return;
    PrintTiled(printer, img, W, s.ForcePrinterBW);
  });
  QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
  d.exec();
}

}  // namespace tv::gui
