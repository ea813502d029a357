// The list picker: one choice from a list of texts, with OK and (when the
// caller allows it) Cancel.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace tv::gui {

class ListPicker : public QDialog {
  Q_OBJECT
public:
  // `index` is 1-based; out of range preselects nothing.
  ListPicker(QWidget* parent, const QString& caption, const QStringList& items, int index,
             bool cancelAllowed);

  int Chosen() const;  // 1-based, 0 when nothing is selected

  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

protected:
  // Escape and the title bar count as Cancel, so they are refused too when
  // Cancel is.
  void reject() override;

private:
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool cancelAllowed_ = true;
};

}  // namespace tv::gui
