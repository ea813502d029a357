// The graph window ("Base Graph") and the spectrum window derived from it:
// the picture painted by the headless painter, the menus forwarding to the
// graph's commands, and drag-resize with the mouse.
#pragma once

#include <memory>

#include <QImage>
#include <QMainWindow>

#include "graphs/base_graph.h"

class QAction;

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
  void Release(QPoint p);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void Fit();
  void StartSpectrum(bool useY);
  void SaveImage();

  std::unique_ptr<tBaseGraph> graph_;
  QImage image_;
  QWidget* canvas_ = nullptr;
  QAction* dragResize_ = nullptr;
  QPoint pressed_;
  bool dragging_ = false;
};

// Shows a graph window beside `near` (in its MDI area when it has one).
TThisBaseGraph* ShowGraphWindow(std::unique_ptr<tBaseGraph> graph, QWidget* near = nullptr);
// The "FFT statistics" text window.
QWidget* ShowTextWindow(const QString& title, const QString& text, QWidget* near = nullptr);

}  // namespace tv::gui
