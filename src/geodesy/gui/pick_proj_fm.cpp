/*
 * Builds two picker dialogs from a list of named text fields and writes the widgets' state back
 * into such a list, so a caller deals in fields and not in widgets. In the projection picker the
 * edit boxes are kept in a map under their field names, while the north-west corner, the file
 * names and the vector flag live in members because no box holds them. Choosing a type sends the
 * current fields through the projection code and back to load its preset, then sets which boxes
 * are enabled. The state-plane picker shows the zone table and reports the current row.
 */
#include "geodesy/gui/pick_proj_fm.h"
#include "shell/dialog_fields.h"
#include "shell/gui/help_button.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "geodesy/coord_text.h"
#include "geodesy/latlong_entry.h"
#include "geodesy/map_projection.h"
#include "geodesy/projection_picker.h"
#include "geodesy/state_plane.h"
#include "shell/gui/qt_text.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {
namespace {

const char* const kGridStyles[] = {"Dots", "Crosses", "Lines", "None"};

// Text that does not read as a number gives 0, so a missing corner field starts the dialog at 0
// degrees.
double FieldNumber(const std::vector<DialogField>& fields, const std::string& name) {
  double v = 0;
  return TextToReal(Trim(FieldValue(fields, name)), v) ? v : 0;
}

// Hands the OK button back through `ok` so that the dialog can keep it for its accessor. OK is the
// default button, so Enter accepts the dialog.
QHBoxLayout* Buttons(QDialog* dlg, QPushButton*& ok, bool cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), dlg);
  ok->setDefault(true);
  row->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
  if (cancel) {
    auto* c = new QPushButton(QStringLiteral("Cancel"), dlg);
    row->addWidget(c);
    QObject::connect(c, &QPushButton::clicked, dlg, &QDialog::reject);
  }
  auto* help = new QPushButton(QStringLiteral("Help"), dlg);
  AttachHelp(dlg, help, "projection-picker");
  row->addWidget(help);
  return row;
}

}  // namespace

TPickProjFm::TPickProjFm(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(kProjectionPickerDialog));
  // These values have no edit box of their own. They are kept in members from here on and
  // WriteFields returns them, changed or not.
  vector_ = FieldFlag(fields, "Vector controls");
  nwLat_ = FieldNumber(fields, "NW lat");
  nwLong_ = FieldNumber(fields, "NW long");
  outlineFile_ = FieldValue(fields, "Outline");
  labelsFile_ = FieldValue(fields, "Labels");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QGridLayout;
  layout->addLayout(form);

  form->addWidget(new QLabel(QStringLiteral("Projection:"), this), 0, 0);
  types_ = new QComboBox(this);
  for (int t = 0; t < kProjectionTypeCount; ++t) types_->addItem(ToQt(ProjectionPickerName(t)));
  // A QComboBox creates a QStandardItemModel by default, so the cast holds as long as no other
  // model is set. Types that cannot be selected are greyed out and not left out, which keeps the
  // list index equal to the projection type number.
  auto* model = qobject_cast<QStandardItemModel*>(types_->model());
  for (int t = 0; t < kProjectionTypeCount; ++t)
    if (!ProjectionTypeSelectable(t)) model->item(t)->setEnabled(false);
  std::int32_t type = 0;
  TextToInt32(Trim(FieldValue(fields, "Projection")), type);
  // A type number outside the list, such as -1, selects entry 0.
  types_->setCurrentIndex(type >= 0 && type < kProjectionTypeCount ? type : 0);
  form->addWidget(types_, 0, 1, 1, 3);

  int row = 1;
  // One string serves as label, object name, map key and field name. WriteFields writes the boxes
  // back by map key, so renaming a label here also renames the field. `row` is captured by
  // reference, so each ++row below moves the boxes that follow.
  auto addEdit = [&](const char* name, int col) {
    form->addWidget(new QLabel(ToQt(name), this), row, col);
    auto* e = new QLineEdit(ToQt(FieldValue(fields, name)), this);
    e->setObjectName(ToQt(name));
    edits_[name] = e;
    form->addWidget(e, row, col + 1);
  };
  addEdit("Central parallel", 0);
  addEdit("Central meridian", 2);
  ++row;
  addEdit("Higher standard parallel", 0);
  addEdit("Lower standard parallel", 2);
  ++row;
  addEdit("UTM Zone", 0);
  nwButton_ = new QPushButton(QStringLiteral("NW Corner"), this);
  form->addWidget(nwButton_, row, 2);
  nwLabel_ = new QLabel(this);
  form->addWidget(nwLabel_, row, 3);
  ++row;
  form->addWidget(new QLabel(QStringLiteral("Datum:"), this), row, 0);
  datums_ = new QComboBox(this);
  // Stops at seven because the eighth ellipsoid, the Airy one used by the National Grid, has an
  // empty name and would show as a blank line.
  for (int i = 0; i < 7; ++i) datums_->addItem(ToQt(EllipsoidChoice(i).name));
  // The datum is matched by its text; a name that is not in the list falls back to the first
  // entry.
  const int datum = datums_->findText(ToQt(FieldValue(fields, "Datum")));
  datums_->setCurrentIndex(datum >= 0 ? datum : 0);
  form->addWidget(datums_, row, 1);
  addEdit("Width of map: (km):", 2);
  ++row;
  addEdit("Grid size", 0);
  addEdit("Grid steps", 2);
  ++row;

  auto* gridBox = new QGroupBox(QStringLiteral("Grid"), this);
  auto* gl = new QHBoxLayout(gridBox);
  grid_ = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(kGridStyles[i]), gridBox);
    // The button id is the index into kGridStyles, which is how WriteFields turns the checked
    // button back into its name.
    grid_->addButton(b, i);
    gl->addWidget(b);
    if (FieldValue(fields, "Grid") == kGridStyles[i]) b->setChecked(true);
  }
  // A "Grid" value that matches no style selects "Dots", so one button is checked from the start.
  if (!grid_->checkedButton()) grid_->button(0)->setChecked(true);
  form->addWidget(gridBox, row, 0, 1, 2);
  outline_ = new QPushButton(QStringLiteral("Outline"), this);
  labels_ = new QPushButton(QStringLiteral("Labels"), this);
  form->addWidget(outline_, row, 2);
  form->addWidget(labels_, row, 3);
  for (QWidget* w : std::initializer_list<QWidget*>{gridBox, outline_, labels_, Edit("Grid size"),
                                                    Edit("Grid steps")})
    w->setEnabled(vector_);

  layout->addLayout(Buttons(this, ok_, true));

  // `activated` is sent for a choice by the user and not for setCurrentIndex, so filling the
  // dialog from code does not overwrite the given values with a preset. Choosing the same type
  // again does load its preset again.
  connect(types_, qOverload<int>(&QComboBox::activated), this, [this](int t) { TypeChosen(t); });
  connect(nwButton_, &QPushButton::clicked, this, [this] { PickCorner(); });
  connect(outline_, &QPushButton::clicked, this,
          [this] { PickFile("Vector outline", "Outlines|*.SIN", outlineFile_); });
  connect(labels_, &QPushButton::clicked, this,
          [this] { PickFile("Text points", "Text points|*.LL", labelsFile_); });
  // Sets up the boxes for the starting type without loading a preset. Both calls need the edits,
  // lists and label created above.
  EnableForType(types_->currentIndex());
  ShowCorner();
}

// Returns null for a name that addEdit was not given. The calls in this class use the result
// unchecked, so their names must match the addEdit names exactly.
QLineEdit* TPickProjFm::Edit(const std::string& field) const {
  auto it = edits_.find(field);
  return it == edits_.end() ? nullptr : it->second;
}

void TPickProjFm::TypeChosen(int type) {
  // The preset of the chosen type goes into the boxes at once.
  std::vector<DialogField> current;
  WriteFields(current);
  tProjectionRecord r;
  std::string why;
  SetFieldValue(current, "Projection", std::to_string(type));
  // Start from what the boxes show, then load the preset over it.
  std::vector<DialogField> blank = current;
  // A value that the boxes do not normally hold, so that the fields in `blank` differ from those
  // in `current`.
  for (auto& f : blank) f.value = "\x01";
  ReadProjectionPickerFields(current, blank, r, why);
  ApplyProjectionPreset(r, type);
  // The preset comes back as text, and five boxes are refilled from it. Datum, map width and grid
  // settings keep what the user entered.
  const std::vector<DialogField> preset = ProjectionPickerFields(r, vector_);
  for (const char* name : {"Central parallel", "Central meridian", "Higher standard parallel",
                           "Lower standard parallel", "UTM Zone"})
    Edit(name)->setText(ToQt(FieldValue(preset, name)));
  // The record holds radians and the dialog degrees, hence the division.
  nwLat_ = r.nwLat / kDegToRad;
  nwLong_ = r.nwLong / kDegToRad;
  EnableForType(type);
  ShowCorner();
}

// Disabling a box leaves its text in place, and WriteFields still passes that text on.
void TPickProjFm::EnableForType(int type) {
  Edit("Central parallel")->setEnabled(CentralParallelEnabled(type));
  Edit("Central meridian")->setEnabled(CentralMeridianEnabled(type));
  Edit("Higher standard parallel")->setEnabled(StandardParallelsEnabled(type));
  Edit("Lower standard parallel")->setEnabled(StandardParallelsEnabled(type));
  Edit("UTM Zone")->setEnabled(type == kProjUTM);
  datums_->setEnabled(IsEllipsoidalType(type));
  Edit("Width of map: (km):")->setEnabled(IsEllipsoidalType(type));
}

void TPickProjFm::PickCorner() {
  double lat = nwLat_, lon = nwLong_;
  if (GetLatLong("NW corner of map", lat, lon)) {
    nwLat_ = lat;
    nwLong_ = lon;
    ShowCorner();
  }
}

// The position is added for ellipsoidal types; for the others the label shows just its heading.
// The type is read from the list, so the list must already be on the new type when this is called.
void TPickProjFm::ShowCorner() {
  std::string text = "NW corner of map:  ";
  if (IsEllipsoidalType(types_->currentIndex()))
    text += LatLongText(Settings().LocationFormat, nwLat_, nwLong_);
  nwLabel_->setText(ToQt(text));
}

// `file` is one of the two file name members. It is offered as the starting path and replaced when
// the file dialog succeeds, so cancelling keeps the earlier choice.
void TPickProjFm::PickFile(const char* caption, const char* filter, std::string& file) {
  std::string path = file;
  int index = 1;
  if (OpenFileDialog(caption, filter, path, index)) file = path;
}

void TPickProjFm::WriteFields(std::vector<DialogField>& fields) const {
  for (const auto& [name, edit] : edits_) SetFieldValue(fields, name, FromQt(edit->text()));
  SetFieldValue(fields, "Projection", std::to_string(types_->currentIndex()));
  SetFieldValue(fields, "Datum", FromQt(datums_->currentText()));
  char b[40];
  // Ten significant digits leave seven decimals for a three-digit longitude: -122.4194155 is
  // written in full, a step of about a centimetre on the ground.
  std::snprintf(b, sizeof b, "%.10g", nwLat_);
  SetFieldValue(fields, "NW lat", b);
  std::snprintf(b, sizeof b, "%.10g", nwLong_);
  SetFieldValue(fields, "NW long", b);
  // checkedId is -1 when no button is checked; index 0 then keeps the array access in range.
  SetFieldValue(fields, "Grid", kGridStyles[grid_->checkedId() >= 0 ? grid_->checkedId() : 0]);
  SetFieldValue(fields, "Outline", outlineFile_);
  SetFieldValue(fields, "Labels", labelsFile_);
  SetFieldFlag(fields, "Vector controls", vector_);
}

TPickStatePlane::TPickStatePlane(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(kStatePlaneDialog));
  auto* layout = new QVBoxLayout(this);
  std::vector<tStatePlaneZone> zones;
  std::string why;
  LoadStatePlaneZones(FieldValue(fields, "Table"), zones, why);
  const QStringList headers = {"ZONE", "NAME", "SCALE", "LAT_0", "LONG_0", "FALSE_E", "FALSE_N"};
  table_ = new QTableWidget(int(zones.size()), int(headers.size()), this);
  table_->setHorizontalHeaderLabels(headers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The cells are read-only because WriteFields reads the zone back from the cell text.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < int(zones.size()); ++r) {
    const tStatePlaneZone& z = zones[std::size_t(r)];
    // The order must follow the headers from "SCALE" on, as value c goes into column c + 2.
    const double values[] = {z.scale, z.lat0Deg, z.long0Deg, z.falseEasting, z.falseNorthing};
    table_->setItem(r, 0, new QTableWidgetItem(ToQt(z.zone)));
    table_->setItem(r, 1, new QTableWidgetItem(ToQt(z.name)));
    for (int c = 0; c < 5; ++c)
      table_->setItem(r, c + 2, new QTableWidgetItem(QString::number(values[c], 'g', 12)));
  }
  table_->resizeColumnsToContents();
  // "Row" counts from 1 and table rows from 0: "3" selects table row 2. A number outside the table
  // selects nothing.
  std::int32_t row = 1;
  TextToInt32(Trim(FieldValue(fields, "Row")), row);
  if (row >= 1 && row <= int(zones.size())) table_->selectRow(row - 1);
  layout->addWidget(table_);
  setMinimumSize(640, 400);
  layout->addLayout(Buttons(this, ok_, false));
}

// With no current row, currentRow is -1, so "Row" becomes "0" and "Zone" is empty. That is how a
// caller can tell that nothing was chosen.
void TPickStatePlane::WriteFields(std::vector<DialogField>& fields) const {
  const int row = table_->currentRow();
  SetFieldValue(fields, "Row", std::to_string(row + 1));
  SetFieldValue(fields, "Zone", row >= 0 && table_->item(row, 0) ? FromQt(table_->item(row, 0)->text()) : "");
}

}  // namespace tv::gui
