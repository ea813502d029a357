/*
 * Builds the header dialog's controls from a tHeaderEditor and sends the user's edits straight
 * back to it. Initial values are set before the signals are connected, so filling the window
 * changes nothing in the editor. Range-checked number fields go through AddEdit, which records
 * each edit box with its refusal line; a refused text leaves the editor's value alone and holds OK
 * back. Cancel does not undo edits in the editor: they are dropped because the caller does not
 * copy its state out.
 */
#include "core/gui/edit_header_window.h"
#include "shell/gui/help_button.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/gui/refusal_label.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

// Latin-1 has one byte per character, so a limit counted in characters here is the same limit in
// bytes in the editor, such as the 29 of the comment.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

// What each number field takes, as its refusal names it.
constexpr const char* kByteKind = "byte (0-255)";
constexpr const char* kInt16Kind = "integer (-32768 to 32767)";
constexpr const char* kCornerKind = "corner coordinate";

QComboBox* MakeList(const std::vector<std::string>& items, const std::string& current,
                    QWidget* parent) {
  auto* box = new QComboBox(parent);
  // Qt selects the first item added to an empty box, so the index has to be set after this loop,
  // even when it is -1 for no choice.
  for (const std::string& item : items) box->addItem(Q(item));
  // A code beyond the list (datum 7..10, z units 15) shows an empty box.
  box->setCurrentIndex(current.empty() ? -1 : box->findText(Q(current)));
  return box;
}

}  // namespace

TEditHeader::TEditHeader(tHeaderEditor& editor, const std::string& caption, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setWindowTitle(Q(caption));
  setObjectName("TEditHeader");
  const tDEMHeader& h = editor_.Header();
  auto* outer = new QVBoxLayout(this);

  // DEM type and hemisphere: read back on OK only.
  auto* top = new QHBoxLayout;
  auto* typeBox = new QGroupBox("DEM type", this);
  auto* typeLayout = new QVBoxLayout(typeBox);
  latLongBased_ = new QRadioButton("Lat/long based", typeBox);
  utmBased_ = new QRadioButton("UTM based", typeBox);
  typeLayout->addWidget(latLongBased_);
  typeLayout->addWidget(utmBased_);
  (editor_.DEMTypeText() == "UTM based" ? utmBased_ : latLongBased_)->setChecked(true);
  // SetDEMType does not check the permission itself; in the window this disabled box keeps the
  // kind fixed.
  typeBox->setEnabled(editor_.GridKindChangeAllowed());
  // The two buttons exclude each other, so one toggled signal reports both choices. Units and
  // corner fields go on following the kind the editor was opened with.
  connect(latLongBased_, &QRadioButton::toggled, this, [this](bool on) {
    editor_.SetDEMType(on ? "Lat/long based" : "UTM based");
  });
  top->addWidget(typeBox);

  auto* hemiBox = new QGroupBox("Hemisphere", this);
  auto* hemiLayout = new QVBoxLayout(hemiBox);
  north_ = new QRadioButton("North", hemiBox);
  south_ = new QRadioButton("South", hemiBox);
  hemiLayout->addWidget(north_);
  hemiLayout->addWidget(south_);
  (editor_.HemisphereText() == "South" ? south_ : north_)->setChecked(true);
  connect(south_, &QRadioButton::toggled, this,
          [this](bool on) { editor_.SetHemisphere(on ? "South" : "North"); });
  top->addWidget(hemiBox);
  outer->addLayout(top);

  auto* form = new QFormLayout;
  datum_ = MakeList(tHeaderEditor::DatumItems(), DatumEditorName(h.DatumIndex), this);
  datum_->setEnabled(editor_.DatumChangeAllowed());
  // textActivated comes from a user's choice, not from setCurrentIndex, so resetting a list in
  // code does not call the editor back.
  connect(datum_, &QComboBox::textActivated, this,
          [this](const QString& t) { editor_.ChooseDatum(S(t)); });
  form->addRow("Digitizing Datum for DEM", datum_);
  form->addRow(header_field::UTMZone,
               AddEdit(header_field::UTMZone, IntToText(h.UTMZone), kByteKind, &tHeaderEditor::SetUTMZone));
  form->addRow(header_field::Cols,
               AddEdit(header_field::Cols, IntToText(h.ColCount), kInt16Kind, &tHeaderEditor::SetCols));
  form->addRow(header_field::Rows,
               AddEdit(header_field::Rows, IntToText(h.RowCount), kInt16Kind, &tHeaderEditor::SetRows));
  outer->addLayout(form);

  auto* xyBox = new QGroupBox("XY Units", this);
  auto* xyForm = new QFormLayout(xyBox);
  xyUnits_ = MakeList(tHeaderEditor::XYUnitItems(), XYUnitEditorName(h.XYUnits), xyBox);
  // A new unit leaves the stored corner numbers alone but changes how many make a degree, so the
  // position text is refreshed too.
  connect(xyUnits_, &QComboBox::textActivated, this, [this](const QString& t) {
    editor_.ChooseXYUnits(S(t));
    ShowXYUnits();  // a unit that does not fit the grid kind snaps back
    ShowCorner();
  });
  xyForm->addRow(xyUnits_);
  xyForm->addRow(header_field::XSpace, AddEdit(header_field::XSpace, IntToText(h.SpacingX), kByteKind,
                                               &tHeaderEditor::SetSpacingX));
  xyForm->addRow(header_field::YSpace, AddEdit(header_field::YSpace, IntToText(h.SpacingY), kByteKind,
                                               &tHeaderEditor::SetSpacingY));
  outer->addWidget(xyBox);

  auto* zBox = new QGroupBox("Z Units", this);
  auto* zForm = new QFormLayout(zBox);
  zUnits_ = MakeList(tHeaderEditor::ZUnitItems(), ZUnitEditorName(h.ZUnits), zBox);
  connect(zUnits_, &QComboBox::textActivated, this,
          [this](const QString& t) { editor_.ChooseZUnits(S(t)); });
  zForm->addRow(zUnits_);
  // Max and Min take any text while typing and have no refusal line, because Accepted parses them
  // on OK. They are added to edits_ by hand so that Edit finds them.
  auto* maxEdit = new QLineEdit(Q(editor_.MaxText()), zBox);
  auto* minEdit = new QLineEdit(Q(editor_.MinText()), zBox);
  maxEdit->setObjectName(header_field::Max);
  minEdit->setObjectName(header_field::Min);
  edits_.push_back({header_field::Max, maxEdit});
  edits_.push_back({header_field::Min, minEdit});
  connect(maxEdit, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.SetMaxText(S(t)); });
  connect(minEdit, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.SetMinText(S(t)); });
  zForm->addRow(header_field::Max, maxEdit);
  zForm->addRow(header_field::Min, minEdit);
  autoCheck_ = new QPushButton("Auto Check", zBox);
  // If Auto Check finds no grid, the boxes simply get back the texts the user had typed.
  connect(autoCheck_, &QPushButton::clicked, this, [this, maxEdit, minEdit] {
    editor_.AutoCheck();
    maxEdit->setText(Q(editor_.MaxText()));
    minEdit->setText(Q(editor_.MinText()));
  });
  zForm->addRow(autoCheck_);
  outer->addWidget(zBox);

  auto* cornerBox = new QGroupBox("SW corner", this);
  auto* cornerForm = new QFormLayout(cornerBox);
  auto* cornerRow = new QHBoxLayout;
  cornerButton_ = new QToolButton(cornerBox);
  cornerButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cornerButton_->setToolTip("Lower left (SW) corner");
  cornerText_ = new QLabel(cornerBox);
  cornerRow->addWidget(cornerButton_);
  cornerRow->addWidget(cornerText_, 1);
  cornerForm->addRow(cornerRow);
  cornerForm->addRow(header_field::XCoord, AddEdit(header_field::XCoord, editor_.CornerXText(), kCornerKind,
                                                   &tHeaderEditor::SetCornerX));
  cornerForm->addRow(header_field::YCoord, AddEdit(header_field::YCoord, editor_.CornerYText(), kCornerKind,
                                                   &tHeaderEditor::SetCornerY));
  connect(cornerButton_, &QToolButton::clicked, this, [this] {
    // The lines below run even after a cancelled pick and put back the last accepted coordinates.
    // The refusal lines must be cleared by hand, because setText raises no textEdited; otherwise
    // OK would stay blocked.
    editor_.PickCorner();
    Edit(header_field::XCoord)->setText(Q(editor_.CornerXText()));
    Edit(header_field::YCoord)->setText(Q(editor_.CornerYText()));
    ShowRefusal(RefusalBeside(header_field::XCoord), QString());
    ShowRefusal(RefusalBeside(header_field::YCoord), QString());
    ShowCorner();
  });
  outer->addWidget(cornerBox);

  auto* commentForm = new QFormLayout;
  auto* comment = new QLineEdit(Q(h.Comment), this);
  comment->setObjectName(header_field::Comments);
  // The same 29 as in SetComment, so typing stops where the editor would cut.
  comment->setMaxLength(29);
  edits_.push_back({header_field::Comments, comment});
  connect(comment, &QLineEdit::textEdited, this,
          [this](const QString& t) { editor_.SetComment(S(t)); });
  commentForm->addRow(header_field::Comments, comment);
  outer->addLayout(commentForm);

  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  // OK stays put while a field shows a refused text, so the user sees why.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (QLineEdit* refused = FirstRefusedField()) {
      refused->setFocus();
      return;
    }
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  AttachHelp(this, buttons, "edit-header");
  outer->addWidget(buttons);

  ShowCorner();
}

// Returns the whole row for the form, while edits_ and refusals_ keep the inner widgets. `field`
// and `kind` are kept as bare pointers, so they must live as long as the window, as constants do.
QWidget* TEditHeader::AddEdit(const char* field, const std::string& value, const char* kind,
                              bool (tHeaderEditor::*setter)(const std::string&)) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* edit = new QLineEdit(Q(value), row);
  edit->setObjectName(field);
  QLabel* refusal = NewRefusalLabel(row);
  layout->addWidget(edit, 1);
  layout->addWidget(refusal, 1);
  edits_.push_back({field, edit});
  refusals_.push_back({edit, refusal});
  // Runs on every keystroke: typing 300 as the UTM zone stores 3, then 30, then refuses 300, so
  // the editor still holds 30 while the box shows 300.
  connect(edit, &QLineEdit::textEdited, this, [this, setter, kind, refusal](const QString& t) {
    // Text that is not a number in range changes nothing; the line beside
    // the field says so until the text is valid again.
    const bool taken = (editor_.*setter)(S(t));
    ShowRefusal(refusal, taken ? QString() : Q(RefusalText(S(t), kind)));
    ShowCorner();
  });
  return row;
}

// Finds the edit box by name, then its label by pointer. Null for an unknown name and for Max, Min
// and Comments, which are not in refusals_.
QLabel* TEditHeader::RefusalBeside(const char* field) const {
  const QLineEdit* edit = Edit(field);
  for (const auto& [e, label] : refusals_)
    if (e == edit) return label;
  return nullptr;
}

// The label's text is the only record of a refusal, so an accepted value must leave it empty. The
// search follows the order in which the rows were added.
QLineEdit* TEditHeader::FirstRefusedField() const {
  for (const auto& [edit, label] : refusals_)
    if (!label->text().isEmpty()) return edit;
  return nullptr;
}

// Compares the text of the names, not the pointers, so the spelling must match header_field
// exactly, colons included. Null when nothing matches.
QLineEdit* TEditHeader::Edit(const char* field) const {
  for (const auto& [name, edit] : edits_)
    if (std::string(name) == field) return edit;
  return nullptr;
}

void TEditHeader::ShowXYUnits() {
  xyUnits_->setCurrentIndex(xyUnits_->findText(Q(XYUnitEditorName(editor_.Header().XYUnits))));
}

// Shows the editor's last accepted corner, so a refused coordinate does not move the position
// text.
void TEditHeader::ShowCorner() {
  cornerButton_->setEnabled(editor_.CornerButtonEnabled());
  cornerText_->setText(Q(editor_.CornerText()));
}

}  // namespace tv::gui
