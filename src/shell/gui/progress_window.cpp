/*
 * Shows how far a long loop has come, with a wait cursor for as long as the window is up. Start()
 * resets and shows the window, SetPercent() moves the bar and Finish() hides it, so the same
 * object serves the next loop. The abort button stops nothing by itself: it raises a shared flag
 * that the running loop has to look at.
 */
#include "shell/gui/progress_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/flags.h"

namespace tv::gui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TZvProgF"));
  setWindowTitle(QStringLiteral("Progress"));
  setModal(false);

  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, 100);
  bar_->setValue(0);

  abort_ = new QPushButton(QStringLiteral("Abort Processing"), this);
  abort_->setObjectName(QStringLiteral("AbortButton"));
  // Keeps Enter from pressing the button and ending a loop by accident.
  abort_->setAutoDefault(false);
  abort_->hide();
  connect(abort_, &QPushButton::clicked, this, [] { Flags().abortRequested = true; });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(abort_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  setFixedSize(kWidth, kHeight);
}

ProgressWindow::~ProgressWindow() { RestoreCursor(); }

void ProgressWindow::Start(const QString& caption, bool withAbort) {
  if (!caption.isEmpty()) setWindowTitle(caption);
  bar_->setValue(0);
  abort_->setVisible(withAbort);
  setFixedSize(kWidth, withAbort ? kHeightWithAbort : kHeight);
  // Qt stacks override cursors, so a second Start() without Finish() must not push another;
  // RestoreCursor() pops just one.
  if (!waitCursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  }
  show();
  raise();
}

void ProgressWindow::SetPercent(int percent) { bar_->setValue(std::clamp(percent, 0, 100)); }

void ProgressWindow::Finish() {
  hide();
  RestoreCursor();
}

void ProgressWindow::RestoreCursor() {
  if (waitCursor_) {
    QApplication::restoreOverrideCursor();
    waitCursor_ = false;
  }
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tv::gui
