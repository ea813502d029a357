// The progress window: a bar, and an "Abort Processing" button for the loops
// that can stop early. Created once and reused for every long loop.
#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace tv::gui {

class ProgressWindow : public QDialog {
  Q_OBJECT
public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 93;
  static constexpr int kHeightWithAbort = 135;

  explicit ProgressWindow(QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // An empty caption keeps the current one ("Progress" at first).
  void Start(const QString& caption, bool withAbort);
  void SetPercent(int percent);
  void Finish();

  QProgressBar* Bar() const { return bar_; }
  QPushButton* AbortButton() const { return abort_; }

protected:
  // Only the abort button may stop a loop: the title bar's close button and
  // Escape are ignored.
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

private:
  void RestoreCursor();

  QProgressBar* bar_ = nullptr;
  QPushButton* abort_ = nullptr;
  bool waitCursor_ = false;
};

}  // namespace tv::gui
