// The dialogs of the export layer, registered with the Qt session's dialog
// table at start-up.
#pragma once

#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace tv::gui {

// "DEM output Format": a radio group "DEM format" with the thirteen output
// formats (those without a writer disabled) and only an OK button; the
// window has no close box, so a format is always chosen.
class TPickFormatForm : public QDialog {
  Q_OBJECT
public:
  explicit TPickFormatForm(QWidget* parent = nullptr);
  void SetItem(int item);
  int Item() const;
  QButtonGroup* Buttons() const { return buttons_; }
  QPushButton* OkButton() const { return ok_; }

protected:
  void reject() override {}  // Escape does not close it

private:
  QGroupBox* group_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
};

void RegisterExportDialogs();

}  // namespace tv::gui
