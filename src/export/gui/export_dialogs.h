// The dialogs of the export layer, registered with the Qt session's dialog
// table at start-up.
#pragma once

#include <QDialog>
#include <vector>

#include "shell/session.h"

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace tv::gui {

// "DEM output Format": a radio group "DEM format" with the thirteen output
// formats (those without a writer disabled), OK and Cancel; Escape and the
// close box cancel too, and the export then stops.
class TPickFormatForm : public QDialog {
  Q_OBJECT
public:
  explicit TPickFormatForm(QWidget* parent = nullptr);
  void SetItem(int item);
  int Item() const;
  QButtonGroup* Buttons() const { return buttons_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

private:
  QGroupBox* group_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// "ASCII export options": a radio group "Z format" with the four elevation
// forms of the point files (the first relabelled with the DEM's unit), OK
// and Cancel (which stops the export). Fields: "Z format" (0..3), "Default caption".
class TPointExportOptions : public QDialog {
  Q_OBJECT
public:
  TPointExportOptions(const std::vector<tv::DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<tv::DialogField>& fields) const;
  QButtonGroup* Buttons() const { return buttons_; }

private:
  QButtonGroup* buttons_ = nullptr;
};

// A read-only text window with an OK button: "BSQ file details".
class TTextWindow : public QDialog {
  Q_OBJECT
public:
  TTextWindow(const std::vector<tv::DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<tv::DialogField>&) const {}
  QString Text() const;

private:
  QPlainTextEdit* text_ = nullptr;
};

void RegisterExportDialogs();

}  // namespace tv::gui
