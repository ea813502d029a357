// "View data": the records of a graph's series in a table, with buttons to
// copy the selected rows (or all) to the clipboard and to save the listing
// as a text file.
#pragma once

#include <string>

#include <QWidget>

class QTableWidget;

namespace tv::gui {

class TViewDataWindow : public QWidget {
  Q_OBJECT
public:
  // `text` is the listing of SeriesDataText.
  explicit TViewDataWindow(const std::string& text, QWidget* parent = nullptr);
  QTableWidget* Table() const { return table_; }
  // The selected rows as tab-separated lines; every row when none is selected.
  QString SelectionText() const;
  void Copy();
  // Asks for the file ("Save data") and writes the whole listing.
  void Save();

private:
  std::string text_;
  QTableWidget* table_ = nullptr;
};

}  // namespace tv::gui
