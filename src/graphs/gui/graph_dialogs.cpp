/*
 * Builds the modal dialogs of the graph commands and registers each under its name. A runner gets
 * a parent and a list of named text fields, fills its widgets from those texts and shows itself
 * modally. On OK it writes the widgets' values back into the same list and returns true; on Cancel
 * it returns false and leaves the list as it was. Most runners assemble a TFieldForm, which pairs
 * each field name with a function reading its widget; the marker table and the font picker do
 * their own reading and writing.
 */
#include "graphs/gui/graph_dialogs.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "graphs/base_graph.h"
#include "shell/dialog_fields.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/printer_choice.h"

namespace tv::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A form of named fields: edits, lists, check boxes and radio groups, each
// writing its field back on OK.
class TFieldForm : public QDialog {
public:
  TFieldForm(const char* title, std::vector<DialogField>& fields, QWidget* parent)
      : QDialog(parent), fields_(fields) {
    setWindowTitle(QString::fromUtf8(title));
    outer_ = new QVBoxLayout(this);
    form_ = new QFormLayout;
    // The form joins the dialog's layout before it has rows, so widgets added later become
    // children of the dialog. Widget() depends on that to find them, and the dialog deletes them.
    outer_->addLayout(form_);
  }
  QLineEdit* Edit(const char* name) {
    auto* e = new QLineEdit(Q(FieldValue(fields_, name)));
    e->setObjectName(QString::fromUtf8(name));
    form_->addRow(QString::fromUtf8(name), e);
    // The getter holds a bare pointer to the edit. That holds up because getters run only inside
    // Run(), while the dialog and its children exist.
    get_[name] = [e] { return e->text().toStdString(); };
    return e;
  }
  QFormLayout* Form() { return form_; }
  // Finds a row by the object name that Edit, List and Check set. Radio sets none, so a radio
  // group cannot be looked up this way.
  QWidget* Widget(const char* name) { return findChild<QWidget*>(QString::fromUtf8(name)); }
  void Relabel(const char* name, const char* caption) {
    // Only the visible label changes; the object name and the key in get_ stay, so the field is
    // still found and stored under its original name. A row without a label, such as a check box,
    // is left alone.
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(Widget(name))))
      label->setText(QString::fromUtf8(caption));
  }
  void List(const char* name, const std::vector<const char*>& items) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromUtf8(name));
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    // A list is stored as the index of its item in decimal, not as its caption. Text that does not
    // start with a number reads as 0, the first item.
    c->setCurrentIndex(std::atoi(FieldValue(fields_, name, "0").c_str()));
    form_->addRow(QString::fromUtf8(name), c);
    get_[name] = [c] { return std::to_string(c->currentIndex()); };
  }
  void Check(const char* name) {
    auto* b = new QCheckBox(QString::fromUtf8(name));
    b->setObjectName(QString::fromUtf8(name));
    b->setChecked(FieldFlag(fields_, name));
    form_->addRow(b);
    get_[name] = [b] { return FlagText(b->isChecked()); };
  }
  // `values` are the texts stored; `enabled` says which can be chosen.
  void Radio(const char* name, const std::vector<std::string>& captions,
             const std::vector<std::string>& values, const std::vector<bool>& enabled = {}) {
    auto* g = new QGroupBox(QString::fromUtf8(name));
    auto* lay = new QHBoxLayout(g);
    auto* ids = new QButtonGroup(g);
    std::string current = FieldValue(fields_, name);
    // The lists are indexed in step without checks: `values` needs an entry for each caption, and
    // so does `enabled` unless it is empty, which enables all buttons.
    for (std::size_t i = 0; i < captions.size(); ++i) {
      auto* r = new QRadioButton(Q(captions[i]));
      r->setEnabled(enabled.empty() || enabled[i]);
      // A stored text that matches no value leaves the whole group unchecked. A disabled button
      // may still start out checked, so a stored choice that cannot be picked now is still shown.
      r->setChecked(values[i] == current);
      ids->addButton(r, int(i));
      lay->addWidget(r);
    }
    form_->addRow(g);
    // The value list is captured by copy because callers pass temporaries that are gone before
    // Run() reads the getter. With no button checked, checkedId() is -1 and the old text is
    // returned unchanged.
    get_[name] = [ids, values, current] {
      return ids->checkedId() >= 0 ? values[std::size_t(ids->checkedId())] : current;
    };
  }
  // Call this once, after all rows are added.
  bool Run() {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer_->addWidget(box);
    if (exec() != QDialog::Accepted) return false;
    // Fields are stored in the map's sorted name order, not in the order shown.
    for (const auto& [name, get] : get_) SetFieldValue(fields_, name, get());
    return true;
  }

private:
  // Held by reference, so the caller's list must outlive the form and receives the results
  // directly.
  std::vector<DialogField>& fields_;
  QVBoxLayout* outer_;
  QFormLayout* form_;
  std::map<std::string, std::function<std::string()>> get_;
};

// The four intervals of the "Grid Size" button, in the order shown.
const char* const kIntervalFields[4] = {graph_field::XLabelInterval, graph_field::XTickInterval,
                                        graph_field::YLabelInterval, graph_field::YTickInterval};

// "Grid Size": the four intervals in a dialog of their own (0 automatic);
// OK writes them into the settings dialog's fields.
void RunGridSize(QWidget* parent, const std::vector<QLineEdit*>& edits) {
  // A separate list is filled from what the edits show now, so reopening the dialog continues from
  // the last accepted intervals even though the settings dialog has not been accepted yet.
  std::vector<DialogField> f;
  for (std::size_t i = 0; i < 4; ++i) f.push_back({kIntervalFields[i], edits[i]->text().toStdString()});
  TFieldForm d(kGridSizeDialog, f, parent);
  for (const char* name : kIntervalFields) d.Edit(name);
  d.Form()->addRow(new QLabel(QStringLiteral("0 chooses an interval from the range")));
  if (!d.Run()) return;
  // Only the edits change here. Their texts reach the settings fields when the outer dialog is
  // accepted, so cancelling that one drops the new intervals too.
  for (std::size_t i = 0; i < 4; ++i) edits[i]->setText(Q(FieldValue(f, kIntervalFields[i])));
}

bool RunGraphSettings(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  TFieldForm d(kGraphSettingsDialog, f, parent);
  for (const char* name : {gf::MinX, gf::MaxX, gf::MinY, gf::MaxY, gf::XLabel, gf::YLabel}) d.Edit(name);
  // The intervals are shown here and set with the "Grid Size" button.
  std::vector<QLineEdit*> intervals;
  for (const char* name : kIntervalFields) {
    intervals.push_back(d.Edit(name));
    // Read-only stops typing, but setText() from RunGridSize still works.
    intervals.back()->setReadOnly(true);
  }
  auto* gridSize = new QPushButton(QString::fromUtf8(kGridSizeDialog));
  gridSize->setObjectName(QStringLiteral("GridSize"));
  // The vector of pointers is copied into the handler; the dialog can be taken by reference
  // because clicks arrive only while it is running.
  QObject::connect(gridSize, &QPushButton::clicked, &d, [&d, intervals] { RunGridSize(&d, intervals); });
  d.Form()->addRow(gridSize);
  d.List(gf::Grid, std::vector<const char*>(kGridKindNames, kGridKindNames + 7));
  d.List(gf::Probability, std::vector<const char*>(kProbabilityAxisNames, kProbabilityAxisNames + 4));
  d.Check(gf::ReverseY);
  for (const char* name : {gf::Year, gf::Month, gf::Day}) d.Edit(name);
  // A time axis runs from a starting to an ending date; the date fields
  // matter only then.
  auto* grid = static_cast<QComboBox*>(d.Widget(gf::Grid));
  auto timeCaptions = [&d](int kind) {
    // The kinds are compared by order: the list's index is the grid kind, and every index from
    // kXTimeYFullGrid on counts as a time axis. Reordering the names would break this test.
    const bool time = kind >= kXTimeYFullGrid;
    d.Relabel(gf::MinX, time ? gf::StartingCaption : gf::MinX);
    d.Relabel(gf::MaxX, time ? gf::EndingCaption : gf::MaxX);
    // Disabled date edits keep their text and are still written back on OK.
    for (const char* name : {gf::Year, gf::Month, gf::Day}) d.Widget(name)->setEnabled(time);
  };
  QObject::connect(grid, &QComboBox::currentIndexChanged, &d, timeCaptions);
  // The signal reports changes only, so the captions for the stored kind are set by hand once. The
  // date edits must already exist at this point.
  timeCaptions(grid->currentIndex());
  return d.Run();
}

bool RunFourierOptions(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  TFieldForm d(kFourierOptionsDialog, f, parent);
  d.Radio(gf::Window, {"Parzen", "Square", "Welch"}, {"0", "1", "2"});
  d.Check(gf::Overlap);
  d.Check(gf::ZeroPad);
  long long n = std::atoll(FieldValue(f, gf::SeriesCount, "0").c_str());
  std::vector<std::string> sizes;
  std::vector<bool> enabled;
  for (int m = 16; m <= 4096; m *= 2) {
    sizes.push_back(std::to_string(m));
    // A segment may not be longer than the series. With n = 100 the sizes 16, 32 and 64 can be
    // chosen and 128 to 4096 are greyed; below 16 points none can.
    enabled.push_back(m == 16 ? n > 15 : n >= m);
  }
  // The sizes serve as captions and as values, so the stored text is the length itself, such as
  // "64", while the other two groups store a position.
  d.Radio(gf::SegmentSize, sizes, sizes, enabled);
  d.Radio(gf::XAxis, {"Period", "Frequency"}, {"0", "1"});
  return d.Run();
}

// Line and Point Markers: a row per series with its symbol, size, colour
// (a button showing it, opening the colour picker) and line width.
bool RunMarkers(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  QDialog d(parent);
  d.setWindowTitle(QString::fromUtf8(kMarkersDialog));
  auto* outer = new QVBoxLayout(&d);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  const char* heads[] = {"Series", "Symbol", "Size", "Colour", "Width"};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c])), 0, c);
  // One function per series, called only after OK, so a cancelled dialog changes no field.
  std::vector<std::function<void()>> store;
  // Series count from 1, which also makes i the grid row, since row 0 holds the headings.
  for (int i = 1; i <= kSeriesStyleCount; ++i) {
    grid->addWidget(new QLabel(QString::number(i)), i, 0);
    auto* symbol = new QComboBox;
    symbol->setObjectName(Q(gf::MarkerField(gf::MarkerSymbol, i)));
    for (const char* name : kMarkerSymbolNames) symbol->addItem(QString::fromUtf8(name));
    symbol->setCurrentIndex(std::atoi(FieldValue(f, gf::MarkerField(gf::MarkerSymbol, i), "0").c_str()));
    auto* size = new QSpinBox;
    size->setObjectName(Q(gf::MarkerField(gf::MarkerSize, i)));
    size->setRange(1, 64);
    // The spin box clamps to its range: a stored "0" shows as 1 and "100" as 64, and OK then
    // writes the clamped number.
    size->setValue(std::atoi(FieldValue(f, gf::MarkerField(gf::MarkerSize, i), "12").c_str()));
    auto* colour = new QPushButton;
    colour->setObjectName(Q(gf::MarkerField(gf::MarkerColour, i)));
    // The colour is six hex digits without '#'. It is shared because the painter, the click
    // handler and the store function all need the same current text after this pass of the loop
    // ends.
    auto rgb = std::make_shared<QString>(Q(FieldValue(f, gf::MarkerField(gf::MarkerColour, i), "000000")));
    auto paint = [colour, rgb] {
      colour->setText(*rgb);
      colour->setStyleSheet(QStringLiteral("background-color: #%1").arg(*rgb));
    };
    paint();
    QObject::connect(colour, &QPushButton::clicked, &d, [&d, rgb, paint] {
      // A cancelled picker returns an invalid colour and the old one stays. Otherwise name() gives
      // "#ff8000", which is kept as "FF8000".
      QColor c = QColorDialog::getColor(QColor(QLatin1Char('#') + *rgb), &d);
      if (!c.isValid()) return;
      *rgb = c.name().mid(1).toUpper();
      paint();
    });
    auto* width = new QSpinBox;
    width->setObjectName(Q(gf::MarkerField(gf::MarkerWidth, i)));
    width->setRange(1, 20);
    width->setValue(std::atoi(FieldValue(f, gf::MarkerField(gf::MarkerWidth, i), "3").c_str()));
    grid->addWidget(symbol, i, 1);
    grid->addWidget(size, i, 2);
    grid->addWidget(colour, i, 3);
    grid->addWidget(width, i, 4);
    store.push_back([&f, i, symbol, size, rgb, width] {
      SetFieldValue(f, gf::MarkerField(gf::MarkerSymbol, i), std::to_string(symbol->currentIndex()));
      SetFieldValue(f, gf::MarkerField(gf::MarkerSize, i), std::to_string(size->value()));
      SetFieldValue(f, gf::MarkerField(gf::MarkerColour, i), rgb->toStdString());
      SetFieldValue(f, gf::MarkerField(gf::MarkerWidth, i), std::to_string(width->value()));
    });
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  outer->addWidget(box);
  if (d.exec() != QDialog::Accepted) return false;
  for (auto& s : store) s();
  return true;
}

bool RunLabelPoints(QWidget* parent, std::vector<DialogField>& f) {
  TFieldForm d(kLabelPointsDialog, f, parent);
  d.Edit(graph_field::LabelXValues);
  d.Form()->addRow(new QLabel(QStringLiteral("The first series' points nearest these x values are labelled;\n"
                                             "leave it empty to remove the labels.")));
  return d.Run();
}

bool RunFont(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  QFont font(Q(FieldValue(f, gf::FontName, "DejaVu Sans")));
  // QFont needs a point size above zero, and unreadable text converts to 0, so 1 is the floor.
  font.setPointSize(std::max(1, std::atoi(FieldValue(f, gf::FontSize, "10").c_str())));
  font.setBold(FieldFlag(f, gf::FontBold));
  font.setItalic(FieldFlag(f, gf::FontItalic));
  bool ok = false;
  QFont picked = QFontDialog::getFont(&ok, font, parent, QString::fromUtf8(kGraphFontDialog));
  if (!ok) return false;
  SetFieldValue(f, gf::FontName, picked.family().toStdString());
  // pointSize() is -1 for a font sized in pixels; such a font is stored as 1.
  SetFieldValue(f, gf::FontSize, std::to_string(std::max(1, picked.pointSize())));
  SetFieldFlag(f, gf::FontBold, picked.bold());
  SetFieldFlag(f, gf::FontItalic, picked.italic());
  return true;
}

}  // namespace

void RegisterGraphDialogs() {
  // "Grid Size" is not registered, because only the settings dialog's button opens it.
  RegisterDialog(kGraphSettingsDialog, RunGraphSettings);
  RegisterDialog(kFourierOptionsDialog, RunFourierOptions);
  RegisterDialog(kGraphFontDialog, RunFont);
  RegisterDialog(kMarkersDialog, RunMarkers);
  RegisterDialog(kLabelPointsDialog, RunLabelPoints);
  RegisterPrinterDialog(kGraphPrintDialog);
}

}  // namespace tv::gui
