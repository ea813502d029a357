// The graph window ("Base Graph") and the spectrum window derived from it:
// the picture painted by the headless painter, the menus forwarding to the
// graph's commands, and drag-resize with the mouse.
#pragma once

#include <memory>

#include <QImage>
#include <QMainWindow>
#include <QRect>

#include "graphs/base_graph.h"

class QAction;
class QPrinter;

namespace tv::gui {

class TThisBaseGraph : public QMainWindow {
  Q_OBJECT
public:
  explicit TThisBaseGraph(std::unique_ptr<tBaseGraph> graph, QWidget* parent = nullptr);
  tBaseGraph& Graph() { return *graph_; }
  const QImage& Picture() const { return image_; }
  void Redraw();

  // Mouse handling of the picture (public for the canvas).
  void Press(QPoint p);
  void Move(QPoint p);
  void Release(QPoint p);
  // The box being dragged with Drag resize on; empty when none.
  QRect DragBox() const;

  // The Analyze commands that open windows of their own.
  // View data: the table of the series' records.
  QWidget* ViewData();

  // The commands of the File menu and toolbar.
  // Print: asks through the session's "Print graph" dialog which printer (or
  // PDF file), then prints. The command is disabled without a printer.
  void Print();
  // Draws the graph on the printer's page, scaled to fit, in vector form.
  bool PrintTo(QPrinter& printer);
  void SaveImage();
  // Writes the picture to the run's temporary folder and opens it with the
  // system's picture program; the path written, or empty.
  std::string EditImage(bool openEditor = true);
  void CopyToClipboard();
  void PickFont();

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void Fit();
  void StartSpectrum(bool useY);

  std::unique_ptr<tBaseGraph> graph_;
  QImage image_;
  QWidget* canvas_ = nullptr;
  QAction* dragResize_ = nullptr;
  QAction* print_ = nullptr;
  QAction* density_ = nullptr;
  QAction* legend_ = nullptr;
  QPoint pressed_, current_;
  bool dragging_ = false;
};

// Shows a graph window beside `near` (in its MDI area when it has one).
TThisBaseGraph* ShowGraphWindow(std::unique_ptr<tBaseGraph> graph, QWidget* near = nullptr);
// The "FFT statistics" text window.
QWidget* ShowTextWindow(const QString& title, const QString& text, QWidget* near = nullptr);

}  // namespace tv::gui
