/*
 * Turns the text listing of a graph's series into a read-only table and hands it on again. The
 * constructor splits the listing into rows, putting the series number in front of each record.
 * Copy takes its text from the table and follows the selection, while Save writes the original
 * listing, whatever is selected.
 */
#include "graphs/gui/view_data_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <sstream>

#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

TViewDataWindow::TViewDataWindow(const std::string& text, QWidget* parent)
    : QWidget(parent), text_(text) {
  setWindowTitle(QStringLiteral("View data"));
  setObjectName(QStringLiteral("ViewData"));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableWidget(this);
  layout->addWidget(table_);
  // Rows: the series number, then the fields of each record line.
  std::istringstream in(text);
  std::string line;
  int series = 0, columns = 0;
  std::vector<std::vector<QString>> rows;
  QStringList heads;
  while (std::getline(in, line)) {
    if (line.rfind("# Series ", 0) == 0) {
      // The number starts after the nine characters of "# Series ".
      series = std::atoi(line.c_str() + 9);
      // The line after each series header is column headings and must be consumed every time, so
      // getline stands first in the test. Only the first such line is used; in the other order,
      // later ones would turn up as records.
      if (std::getline(in, line) && heads.isEmpty()) {
        heads << QStringLiteral("Series");
        heads << QString::fromStdString(line).split(QLatin1Char('\t'));
      }
      continue;
    }
    // Under series 3, the line "1.5<tab>2" becomes the cells 3, 1.5 and 2.
    std::vector<QString> row = {QString::number(series)};
    for (const QString& f : QString::fromStdString(line).split(QLatin1Char('\t'))) row.push_back(f);
    columns = std::max(columns, int(row.size()));
    rows.push_back(std::move(row));
  }
  // Records may have more fields than there are headings, so the wider of the two sets the column
  // count.
  table_->setColumnCount(std::max(columns, int(heads.size())));
  table_->setHorizontalHeaderLabels(heads);
  table_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
      auto* item = new QTableWidgetItem(rows[std::size_t(r)][std::size_t(c)]);
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      table_->setItem(r, c, item);
    }
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton(QStringLiteral("Copy"));
  copy->setObjectName(QStringLiteral("Copy"));
  auto* save = new QPushButton(QStringLiteral("Save"));
  save->setObjectName(QStringLiteral("Save"));
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, &TViewDataWindow::Copy);
  connect(save, &QPushButton::clicked, this, &TViewDataWindow::Save);
  new QShortcut(QKeySequence::Copy, this, [this] { Copy(); });
  resize(420, 480);
}

QString TViewDataWindow::SelectionText() const {
  // The selection lists every cell; the set reduces it to row numbers, so each row is copied once
  // and in table order.
  std::set<int> chosen;
  for (const QModelIndex& i : table_->selectionModel()->selectedIndexes()) chosen.insert(i.row());
  QString out;
  for (int r = 0; r < table_->rowCount(); ++r) {
    if (!chosen.empty() && !chosen.count(r)) continue;
    QStringList fields;
    // A record shorter than the table has no items in its last columns, and these add no empty
    // fields.
    for (int c = 0; c < table_->columnCount(); ++c)
      if (QTableWidgetItem* item = table_->item(r, c)) fields << item->text();
    out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return out;
}

void TViewDataWindow::Copy() { QApplication::clipboard()->setText(SelectionText()); }

void TViewDataWindow::Save() {
  std::string path = Paths().demFolder;
  if (!SaveFileDialog("Save data", "Text|*.TXT", path)) return;
  if (SplitPath(path).ext.empty()) path += ".TXT";
  if (!WriteFileAtomically(path, text_)) ShowInfo("Could not write " + path);
}

}  // namespace tv::gui
