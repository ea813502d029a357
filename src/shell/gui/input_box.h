// The number input box: a prompt, an edit box holding the current value and
// an OK button. There is no way to cancel it; the caller shows it again until
// the text is a valid number.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::gui {

class InputBox : public QDialog {
  Q_OBJECT
public:
  InputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& current);

  QString Text() const;
  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }

protected:
  void reject() override {}  // no cancel: Escape and the title bar do nothing

private:
  QLabel* prompt_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tv::gui
