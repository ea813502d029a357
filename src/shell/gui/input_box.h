// The number input box: a prompt, an edit box holding the current value, a
// line saying why the last text was refused (hidden until one was), OK and
// Cancel. Escape and the title bar's close button cancel.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::gui {

class InputBox : public QDialog {
  Q_OBJECT
public:
  InputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& current,
           const QString& refusal = QString());

  QString Text() const;
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* RefusalLabel() const { return refusal_; }

private:
  QLabel* prompt_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLabel* refusal_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tv::gui
