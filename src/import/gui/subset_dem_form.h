// The subset picker: a thinned preview of a large cell on which the user
// presses at the north-west corner of the wanted area and drags to the
// south-east; the window closes on the release.
#pragma once

#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "import/dted_large_cell.h"
#include "shell/session.h"

class QLabel;

namespace tv::gui {

class TSubsetPreview;

class TSubsetDEMForm : public QDialog {
  Q_OBJECT
public:
  TSubsetDEMForm(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

  QWidget* Preview() const;
  QLabel* Status() const { return status_; }
  const tPixelRect& Picked() const { return picked_; }

private:
  friend class TSubsetPreview;
  void Finished(const tPixelRect& r);
  TSubsetPreview* preview_ = nullptr;
  QLabel* status_ = nullptr;
  tPixelRect picked_;
};

}  // namespace tv::gui
