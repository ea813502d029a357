#include "graphs/gui/graph_window.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolBar>

#include "graphs/graph_painter.h"
#include "shell/session.h"

namespace tv::gui {

namespace {

class Canvas : public QWidget {
public:
  explicit Canvas(TThisBaseGraph* owner) : QWidget(owner), owner_(owner) {
    setMinimumSize(200, 150);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, owner_->Picture());
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->Press(e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* e) override { owner_->Release(e->position().toPoint()); }

private:
  TThisBaseGraph* owner_;
};

QMdiArea* MdiAreaOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(p)) return area;
  return nullptr;
}

void Show(QWidget* window, QWidget* near) {
  if (QMdiArea* area = MdiAreaOf(near)) {
    QMdiSubWindow* sub = area->addSubWindow(window);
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

TThisBaseGraph::TThisBaseGraph(std::unique_ptr<tBaseGraph> graph, QWidget* parent)
    : QMainWindow(parent), graph_(std::move(graph)) {
  setWindowTitle(QString::fromStdString(graph_->Caption));
  setObjectName(QStringLiteral("TThisBaseGraph"));
  canvas_ = new Canvas(this);
  setCentralWidget(canvas_);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("Save image"), this, [this] { SaveImage(); });
  file->addAction(QStringLiteral("Copy to clipboard"), this,
                  [this] { QApplication::clipboard()->setImage(image_); });
  file->addAction(QStringLiteral("Redraw"), this, [this] { Redraw(); });

  QMenu* analyze = menuBar()->addMenu(QStringLiteral("Analyze Graph"));
  QMenu* filter = analyze->addMenu(QStringLiteral("Filter"));
  const std::pair<const char*, int> filters[] = {
      {"&None", 0}, {"&3 term", 3}, {"&5 term", 5}, {"&7 term", 7}, {"&9 term", 9}};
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

  if (auto* spectrum = dynamic_cast<tFFTGraph*>(graph_.get())) {
    QMenu* reprocess = menuBar()->addMenu(QStringLiteral("Reprocess"));
    reprocess->addAction(QStringLiteral("Change parameters"), this, [this, spectrum] {
      if (spectrum->ChangeParameters()) {
        Fit();
        ShowTextWindow(QStringLiteral("FFT statistics"), QString::fromStdString(spectrum->TableText), this);
      }
    });
  }

  QToolBar* tools = addToolBar(QStringLiteral("Graph"));
  tools->addAction(QStringLiteral("Rescale graph"), this, [this] {
    if (graph_->Modify()) Redraw();
  });
  dragResize_ = tools->addAction(QStringLiteral("Drag resize"));
  dragResize_->setCheckable(true);
}

void TThisBaseGraph::Fit() {
  graph_->Layout.Width = std::max(200, canvas_->width());
  graph_->Layout.Height = std::max(150, canvas_->height());
  graph_->SetUp();
  Redraw();
}

void TThisBaseGraph::Redraw() {
  const tGraphLayout& g = graph_->Layout;
  image_ = QImage(g.Width, g.Height, QImage::Format_RGB32);
  QPainter p(&image_);
  PaintGraph(p, g, graph_->SeriesFiles, [] { return false; });
  p.end();
  canvas_->update();
}

void TThisBaseGraph::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Fit();
}

void TThisBaseGraph::Press(QPoint p) {
  pressed_ = p;
  dragging_ = dragResize_->isChecked();
}

void TThisBaseGraph::Release(QPoint p) {
  if (!dragging_) return;
  dragging_ = false;
  if (graph_->DragResize(pressed_.x(), pressed_.y(), p.x(), p.y())) Redraw();
}

void TThisBaseGraph::StartSpectrum(bool useY) {
  auto spectrum = StartFFT(*graph_, useY);
  if (!spectrum) return;
  std::string table = spectrum->TableText;
  ShowTextWindow(QStringLiteral("FFT statistics"), QString::fromStdString(table), this);
  ShowGraphWindow(std::move(spectrum), this);
}

void TThisBaseGraph::SaveImage() {
  std::string path;
  if (!SaveFileDialog("Save graph image", "PNG image|*.PNG|BMP image|*.BMP", path)) return;
  if (!image_.save(QString::fromStdString(path))) ShowInfo("Could not write " + path);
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
  edit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  edit->setPlainText(text);
  Show(edit, near);
  return edit;
}

}  // namespace tv::gui
