/*
 * Shows a graph as a picture rendered in advance and runs the commands on it. A resize leads to
 * Fit, which gives the graph its new size and has it set itself up; Redraw then paints it into
 * image_, and the canvas copies that image to the screen. Menu and toolbar actions call the graph,
 * and the ones that alter it repaint only when it reports a change. The canvas passes its mouse
 * events back to the window, which tracks the drag box. Printing runs the same painter on the page
 * instead of copying the image.
 */
#include "graphs/gui/graph_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

#include "graphs/graph_painter.h"
#include "graphs/gui/qt_graph_surface.h"
#include "graphs/gui/view_data_window.h"
#include "map/gui/map_form.h"
#include "map/picture_save_choice.h"
#include "shell/gui/printer_choice.h"
#include "shell/gui/qt_text.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

// Painting only copies the finished image and adds the drag box, so following the mouse never
// redraws the graph itself.
class Canvas : public QWidget {
public:
  explicit Canvas(TThisBaseGraph* owner) : QWidget(owner), owner_(owner) {
    // The same minimum as in Fit(), so the layout is not larger than the canvas showing it.
    setMinimumSize(200, 150);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, owner_->Picture());
    // The box of Drag resize follows the mouse until the button is released.
    const QRect box = owner_->DragBox();
    if (!box.isEmpty()) {
      p.setPen(QPen(Qt::red, 2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(box);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->Press(e->position().toPoint()); }
  // Qt sends move events only while a button is held, as mouse tracking is left off.
  void mouseMoveEvent(QMouseEvent* e) override { owner_->Move(e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* e) override { owner_->Release(e->position().toPoint()); }

private:
  TThisBaseGraph* owner_;
};

// The search starts at the widget itself and climbs its parents. A null widget gives null, and
// Show() then opens a separate top-level window.
QMdiArea* MdiAreaOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(p)) return area;
  return nullptr;
}

void Show(QWidget* window, QWidget* near) {
  if (QMdiArea* area = MdiAreaOf(near)) {
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Closing the subwindow deletes it together with the window inside, so pointers returned by
    // the Show functions are valid only until the user closes the window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(700, 520);
    sub->show();
  } else {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(700, 520);
    window->show();
  }
}

}  // namespace

// Takes ownership of the graph, which must not be null. Nothing is painted here: image_ stays
// empty until the first resize event.
TThisBaseGraph::TThisBaseGraph(std::unique_ptr<tBaseGraph> graph, QWidget* parent)
    : QMainWindow(parent), graph_(std::move(graph)) {
  setWindowTitle(QString::fromStdString(graph_->Caption));
  setObjectName(QStringLiteral("TThisBaseGraph"));
  canvas_ = new Canvas(this);
  setCentralWidget(canvas_);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  print_ = file->addAction(QStringLiteral("Print"), this, [this] { Print(); });
  print_->setObjectName(QStringLiteral("Print1"));
  // Asked once, when the window is built. The toolbar reuses this action, so both entries are
  // enabled or disabled together.
  print_->setEnabled(PrintersAvailable());
  file->addAction(QStringLiteral("Save image"), this, [this] { SaveImage(); });
  file->addAction(QStringLiteral("Edit image"), this, [this] { EditImage(); });
  file->addAction(QStringLiteral("Copy to clipboard"), this, [this] { CopyToClipboard(); });
  file->addAction(QStringLiteral("View data"), this, [this] { ViewData(); })
      ->setObjectName(QStringLiteral("Viewdata1"));
  file->addAction(QStringLiteral("Font"), this, [this] { PickFont(); })
      ->setObjectName(QStringLiteral("Font1"));
  file->addAction(QStringLiteral("Line and Point Markers"), this, [this] {
    if (graph_->EditMarkers()) Redraw();
  })->setObjectName(QStringLiteral("LineandPointMarkers1"));
  file->addAction(QStringLiteral("Redraw"), this, [this] { Redraw(); });

  QMenu* analyze = menuBar()->addMenu(QStringLiteral("Analyze Graph"));
  QMenu* filter = analyze->addMenu(QStringLiteral("Filter"));
  const std::pair<const char*, int> filters[] = {
      {"&None", 0}, {"&3 term", 3}, {"&5 term", 5}, {"&7 term", 7}, {"&9 term", 9}};
  // The copy `n = n` is needed because C++17 does not let a lambda capture a structured binding
  // directly. None passes 0 to Filter.
  for (const auto& [caption, n] : filters)
    filter->addAction(QString::fromUtf8(caption), this, [this, n = n] {
      if (graph_->Filter(n)) Redraw();
    });
  filter->addAction(QStringLiteral("Custom"), this, [this] {
    if (graph_->CustomFilter()) Redraw();
  });
  QMenu* fft = analyze->addMenu(QStringLiteral("FFT"));
  fft->addAction(QStringLiteral("Along X axis"), this, [this] { StartSpectrum(false); });
  fft->addAction(QStringLiteral("Along Y axis"), this, [this] { StartSpectrum(true); });
  analyze->addSeparator();
  analyze->addAction(QStringLiteral("Scale &Y axis"), this, [this] {
    if (graph_->ScaleAxes()) Redraw();
  })->setObjectName(QStringLiteral("ScaleYaxis1"));
  analyze->addAction(QStringLiteral("Linear fit"), this, [this] {
    if (graph_->LinearFit()) Redraw();
  })->setObjectName(QStringLiteral("Linearfit1"));
  analyze->addAction(QStringLiteral("Monthly average"), this, [this] {
    if (graph_->MonthlyAverage()) Redraw();
  })->setObjectName(QStringLiteral("Monthlyaverage1"));
  density_ = analyze->addAction(QStringLiteral("Point density"));
  density_->setObjectName(QStringLiteral("Pointdensity1"));
  density_->setCheckable(true);
  // The action has already flipped its check mark when this runs. If PointDensity() returns false,
  // the command falls back to off: the density is hidden and the mark removed. setChecked() does
  // not emit triggered, so the handler is not entered again.
  connect(density_, &QAction::triggered, this, [this](bool on) {
    if (on && !graph_->PointDensity()) on = false;
    if (!on) graph_->HideDensity();
    density_->setChecked(on);
    legend_->setEnabled(on);
    Redraw();
  });
  legend_ = analyze->addAction(QStringLiteral("Z color scale legend"));
  legend_->setObjectName(QStringLiteral("Zcolorscalelegend1"));
  legend_->setCheckable(true);
  legend_->setEnabled(false);
  connect(legend_, &QAction::triggered, this, [this] {
    graph_->ToggleDensityLegend();
    // The mark is taken from the graph's own flag after the toggle, so the menu cannot drift from
    // what is painted.
    legend_->setChecked(graph_->Decor.ShowDensityLegend);
    Redraw();
  });
  analyze->addAction(QStringLiteral("Label points atop profile"), this, [this] {
    if (graph_->LabelPoints()) Redraw();
  })->setObjectName(QStringLiteral("Labelpointsatopprofile1"));

  // Only a spectrum gets this menu. The raw pointer stays good because graph_ is never replaced
  // during the window's life.
  if (auto* spectrum = dynamic_cast<tFFTGraph*>(graph_.get())) {
    QMenu* reprocess = menuBar()->addMenu(QStringLiteral("Reprocess"));
    reprocess->addAction(QStringLiteral("Change parameters"), this, [this, spectrum] {
      if (spectrum->ChangeParameters()) {
        // Fit rather than Redraw, so that SetUp() runs again after the parameters have changed.
        Fit();
        ShowTextWindow(QStringLiteral("FFT statistics"), QString::fromStdString(spectrum->TableText), this);
      }
    });
  }

  QToolBar* tools = addToolBar(QStringLiteral("Graph"));
  tools->addAction(print_);
  tools->addAction(QStringLiteral("Save image"), this, [this] { SaveImage(); });
  tools->addAction(QStringLiteral("Edit image"), this, [this] { EditImage(); });
  tools->addAction(QStringLiteral("Copy to clipboard"), this, [this] { CopyToClipboard(); });
  tools->addAction(QStringLiteral("Rescale graph"), this, [this] {
    if (graph_->Modify()) Redraw();
  });
  dragResize_ = tools->addAction(QStringLiteral("Drag resize"));
  dragResize_->setObjectName(QStringLiteral("Dragresize1"));
  dragResize_->setCheckable(true);
}

void TThisBaseGraph::Fit() {
  // The size must be in the layout before SetUp() runs.
  graph_->Layout.Width = std::max(200, canvas_->width());
  graph_->Layout.Height = std::max(150, canvas_->height());
  graph_->SetUp();
  Redraw();
}

// Paints with the layout as it stands and does not call SetUp(). The image is recreated each time
// because the layout's size may have changed.
void TThisBaseGraph::Redraw() {
  const tGraphLayout& g = graph_->Layout;
  image_ = QImage(g.Width, g.Height, QImage::Format_RGB32);
  QPainter p(&image_);
  tQtGraphSurface surface(p);
  PaintGraph(surface, g, graph_->SeriesFiles, true, &graph_->Decor);
  p.end();
  canvas_->update();
}

void TThisBaseGraph::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Qt delivers a resize event when the window is first shown, and that produces the first
  // picture.
  Fit();
}

void TThisBaseGraph::Press(QPoint p) {
  // Both points start equal, so there is no box until the mouse moves. The mode is read at the
  // press, and switching the action later does not affect a drag under way.
  pressed_ = current_ = p;
  dragging_ = dragResize_->isChecked();
}

void TThisBaseGraph::Move(QPoint p) {
  if (!dragging_) return;
  current_ = p;
  canvas_->update();
}

QRect TThisBaseGraph::DragBox() const {
  // A rectangle from a point to itself would be one pixel large, not empty, so this case is tested
  // separately.
  if (!dragging_ || current_ == pressed_) return QRect();
  // Normalizing lets the user drag up or to the left, for example from (120, 90) to (40, 30).
  return QRect(pressed_, current_).normalized();
}

QWidget* TThisBaseGraph::ViewData() {
  std::string text, why;
  if (!graph_->DataText(text, why)) {
    ShowInfo(why);
    return nullptr;
  }
  auto* w = new TViewDataWindow(text);
  Show(w, this);
  return w;
}

void TThisBaseGraph::Release(QPoint p) {
  if (!dragging_) return;
  // Cleared before the repaint, so the box disappears even when DragResize() refuses the change.
  dragging_ = false;
  canvas_->update();
  // The corners go in press and release order, unsorted. The image is drawn unscaled at the canvas
  // origin, so mouse positions are already graph pixels. A plain click passes the same point
  // twice.
  if (graph_->DragResize(pressed_.x(), pressed_.y(), p.x(), p.y())) Redraw();
}

void TThisBaseGraph::StartSpectrum(bool useY) {
  auto spectrum = StartFFT(*graph_, useY);
  // Without a spectrum neither window opens.
  if (!spectrum) return;
  std::string table = spectrum->TableText;
  ShowTextWindow(QStringLiteral("FFT statistics"), QString::fromStdString(table), this);
  ShowGraphWindow(std::move(spectrum), this);
}

void TThisBaseGraph::Print() {
  QPrinter printer(QPrinter::HighResolution);
  if (!ChoosePrinter(kGraphPrintDialog, printer, graph_->Layout.Width > graph_->Layout.Height)) return;
  if (!PrintTo(printer)) ShowInfo("The graph could not be printed");
}

bool TThisBaseGraph::PrintTo(QPrinter& printer) {
  const tGraphLayout& g = graph_->Layout;
  QPainter p;
  if (!p.begin(&printer)) return false;
  // The same drawing as on screen, scaled as a whole so the page holds the
  // graph with its proportions, lines and text kept as vectors.
  const QRect page = p.viewport();
  // The smaller ratio fits both directions. On a 4800 x 6600 page an 800 x 600 graph allows 6 and
  // 11, so k is 6 and the graph covers 4800 x 3600.
  const double k = std::min(double(page.width()) / g.Width, double(page.height()) / g.Height);
  // When the printer repeats pages itself the graph is drawn once; otherwise each copy is drawn on
  // its own page here.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  for (int i = 0; i < copies; ++i) {
    if (i > 0) printer.newPage();
    // Without the save and restore, the shift and scale would pile up from copy to copy.
    p.save();
    p.translate(page.x(), page.y());
    p.scale(k, k);
    tQtGraphSurface surface(p);
    PaintGraph(surface, g, graph_->SeriesFiles, false, &graph_->Decor);
    p.restore();
  }
  return p.end();
}

void TThisBaseGraph::SaveImage() {
  std::string path = Paths().imagesFolder;
  if (!ChoosePictureFile(path)) return;
  // A name without an extension becomes a .BMP, and the extension is then read again for the test
  // below.
  if (SplitPath(path).ext.empty()) path += ".BMP";
  std::int32_t quality = 75;
  const std::string ext = SplitPath(path).ext;
  if (ext == ".JPG" || ext == ".JPEG") {
    if (!AskInt32(kPromptCompression, quality)) return;
    // Only JPEG asks for a quality; an answer of 250 is taken as 100 and 0 as 1.
    quality = std::clamp(quality, 1, 100);
  }
  if (!TMapForm::SaveImageFile(image_, path, quality)) ShowInfo("Could not write " + path);
}

std::string TThisBaseGraph::EditImage(bool openEditor) {
  // The picture shown, as Save image writes it.
  const std::string path = TempFolder() + kEditImageName;
  if (!TMapForm::SaveImageFile(image_, path)) {
    ShowInfo("Could not write " + path);
    return "";
  }
  if (openEditor) QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(path)));
  return path;
}

void TThisBaseGraph::CopyToClipboard() { QApplication::clipboard()->setImage(image_); }

void TThisBaseGraph::PickFont() {
  if (graph_->PickFont()) Redraw();
}

TThisBaseGraph* ShowGraphWindow(std::unique_ptr<tBaseGraph> graph, QWidget* near) {
  auto* w = new TThisBaseGraph(std::move(graph));
  Show(w, near);
  return w;
}

QWidget* ShowTextWindow(const QString& title, const QString& text, QWidget* near) {
  auto* edit = new QPlainTextEdit;
  edit->setWindowTitle(title);
  edit->setReadOnly(true);
  // A fixed-width font keeps the columns of the table lined up.
  edit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  edit->setPlainText(text);
  Show(edit, near);
  return edit;
}

}  // namespace tv::gui
