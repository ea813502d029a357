/*
 * Builds a three-tab dialog for entering a position as latitude and longitude, MGRS or UTM, from a
 * list of named text fields. Each page builder creates its edits through AddEdit, which records
 * them in edits_ under the field name; WriteFields later walks that map and adds the radio
 * buttons, check boxes and current page. Nothing is converted or checked here: the texts go back
 * as typed, and the caller's list changes only when WriteFields is called.
 */
#include "geodesy/gui/get_latlong_dlg.h"
#include "shell/dialog_fields.h"
#include "shell/gui/help_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/gui/qt_text.h"

namespace tv::gui {
namespace {

// Values of the "Page" field. The order must match the addTab calls in the constructor, since the
// tab index is used as the index here.
const char* const kPageNames[] = {"Lat/Long", "MGRS", "UTM"};

// Two radio buttons in a titled group; `second` is checked when the field
// holds its text (blanks around the texts do not count).
QGroupBox* RadioPair(const QString& title, const char* first, const char* second,
                     const std::string& value, QRadioButton*& a, QRadioButton*& b,
                     QWidget* parent) {
  // The buttons come back through the references a and b. Radio buttons with the same parent
  // exclude each other, so giving each pair its own box keeps latitude and longitude independent.
  // An empty or unknown value selects the first button.
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  a = new QRadioButton(ToQt(first), box);
  b = new QRadioButton(ToQt(second), box);
  l->addWidget(a);
  l->addWidget(b);
  (ToQt(value).trimmed() == ToQt(second).trimmed() ? b : a)->setChecked(true);
  return box;
}

}  // namespace

TGetLatLongDlg::TGetLatLongDlg(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(FieldValue(fields, "Caption")));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->addTab(LatLongPage(fields), QStringLiteral("Lat/Long"));
  pages_->addTab(MGRSPage(fields), QStringLiteral("MGRS"));
  pages_->addTab(UTMPage(fields), QStringLiteral("UTM"));
  layout->addWidget(pages_);

  // Without a datum the grid pages cannot be read.
  const bool grids = !FieldValue(fields, "Datum").empty();
  pages_->setTabEnabled(1, grids);
  pages_->setTabEnabled(2, grids);
  const std::string page = FieldValue(fields, "Page", "Lat/Long");
  // A request for a disabled grid page is ignored, which leaves the first tab showing.
  for (int i = 0; i < 3; ++i)
    if (page == kPageNames[i] && pages_->isTabEnabled(i)) pages_->setCurrentIndex(i);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setDefault(true);
  buttons->addWidget(okButton_);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  AttachHelp(this, help, "latlong-entry");
  buttons->addWidget(help);
  layout->addLayout(buttons);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// The field name serves as the key for the starting text, the object name and the entry in edits_,
// so it must be unique across all pages; a repeated name would replace the earlier edit in the
// map. The parent widget owns the edit.
QLineEdit* TGetLatLongDlg::AddEdit(const std::string& field,
                                   const std::vector<DialogField>& fields, QWidget* parent) {
  auto* e = new QLineEdit(ToQt(FieldValue(fields, field)), parent);
  e->setObjectName(ToQt(field));
  edits_[field] = e;
  return e;
}

// Null for a name that was not added. UseParts uses the result directly, so its names must match
// those in MGRSPage.
QLineEdit* TGetLatLongDlg::Edit(const std::string& field) const {
  auto it = edits_.find(field);
  return it == edits_.end() ? nullptr : it->second;
}

QWidget* TGetLatLongDlg::LatLongPage(const std::vector<DialogField>& fields) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(ToQt("Deg (\xB0)"), page), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Min (')"), page), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Sec (\")"), page), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Latitude"), page), 1, 0);
  grid->addWidget(AddEdit("Lat deg", fields, page), 1, 1);
  grid->addWidget(AddEdit("Lat min", fields, page), 1, 2);
  grid->addWidget(AddEdit("Lat sec", fields, page), 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Longitude"), page), 2, 0);
  grid->addWidget(AddEdit("Long deg", fields, page), 2, 1);
  grid->addWidget(AddEdit("Long min", fields, page), 2, 2);
  grid->addWidget(AddEdit("Long sec", fields, page), 2, 3);
  auto* radios = new QHBoxLayout;
  radios->addWidget(RadioPair(QStringLiteral("Latitude"), "N (+)", "S (-)",
                              FieldValue(fields, "Latitude"), latNorth_, latSouth_, page));
  // The trailing blank in "W (-) " is part of the stored value, and WriteFields writes it the same
  // way.
  radios->addWidget(RadioPair(QStringLiteral("Longitude"), "E (+)", "W (-) ",
                              FieldValue(fields, "Longitude"), longEast_, longWest_, page));
  grid->addLayout(radios, 3, 0, 1, 4);
  wide_ = new QCheckBox(QStringLiteral("Longitude 0-360"), page);
  wide_->setChecked(FieldFlag(fields, "Longitude 0-360"));
  grid->addWidget(wide_, 4, 0, 1, 4);
  return page;
}

QWidget* TGetLatLongDlg::MGRSPage(const std::vector<DialogField>& fields) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  whole_ = new QCheckBox(QStringLiteral("Whole reference"), page);
  parts_ = new QCheckBox(QStringLiteral("Parts"), page);
  grid->addWidget(whole_, 0, 0);
  grid->addWidget(AddEdit("MGRS", fields, page), 0, 1, 1, 4);
  grid->addWidget(parts_, 1, 0);
  grid->addWidget(AddEdit("MGRS zone", fields, page), 1, 1);
  grid->addWidget(AddEdit("MGRS square", fields, page), 1, 2);
  grid->addWidget(AddEdit("MGRS easting", fields, page), 1, 3);
  grid->addWidget(AddEdit("MGRS northing", fields, page), 1, 4);
  // The clicked signal comes from the user and not from setChecked, so UseParts can set both boxes
  // without calling itself again. Clicking a box that is already ticked unticks it and switches to
  // the other mode, so exactly one stays ticked.
  connect(whole_, &QCheckBox::clicked, this, [this](bool on) { UseParts(!on); });
  connect(parts_, &QCheckBox::clicked, this, [this](bool on) { UseParts(on); });
  // Has to follow the AddEdit calls above, because UseParts looks up all five edits.
  UseParts(FieldFlag(fields, "MGRS parts"));
  return page;
}

// Disabled edits keep their text, so switching back and forth loses nothing typed.
void TGetLatLongDlg::UseParts(bool parts) {
  whole_->setChecked(!parts);
  parts_->setChecked(parts);
  Edit("MGRS")->setEnabled(!parts);
  for (const char* f : {"MGRS zone", "MGRS square", "MGRS easting", "MGRS northing"})
    Edit(f)->setEnabled(parts);
}

QWidget* TGetLatLongDlg::UTMPage(const std::vector<DialogField>& fields) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Zone"), page), 0, 0);
  grid->addWidget(AddEdit("Zone", fields, page), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Easting"), page), 1, 0);
  grid->addWidget(AddEdit("Easting", fields, page), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Northing"), page), 2, 0);
  grid->addWidget(AddEdit("Northing", fields, page), 2, 1);
  // Stored as "UTM latitude", apart from the "Latitude" choice on the first page; neither pair
  // updates the other.
  grid->addWidget(RadioPair(QStringLiteral("Latitude"), "N (+)", "S (-)",
                            FieldValue(fields, "UTM latitude"), utmNorth_, utmSouth_, page),
                  0, 2, 3, 1);
  return page;
}

// Writes the fields of all pages, including disabled edits. "Page" and "MGRS parts" tell the
// reader of the list which of them the user meant.
void TGetLatLongDlg::WriteFields(std::vector<DialogField>& fields) const {
  for (const auto& [name, edit] : edits_) SetFieldValue(fields, name, FromQt(edit->text()));
  SetFieldValue(fields, "Page", kPageNames[pages_->currentIndex()]);
  SetFieldValue(fields, "Latitude", latSouth_->isChecked() ? "S (-)" : "N (+)");
  SetFieldValue(fields, "Longitude", longWest_->isChecked() ? "W (-) " : "E (+)");
  SetFieldValue(fields, "UTM latitude", utmSouth_->isChecked() ? "S (-)" : "N (+)");
  SetFieldFlag(fields, "Longitude 0-360", wide_->isChecked());
  SetFieldFlag(fields, "MGRS parts", parts_->isChecked());
}

}  // namespace tv::gui
