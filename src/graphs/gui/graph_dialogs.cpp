/*
 * Shows the graph's modal dialogs over a vector of named text fields and puts the answers back
 * into it once the user confirms. RegisterGraphDialogs ties dialog names to runner functions. The
 * settings and Fourier runners build a TFieldForm, whose builder methods each read a field's
 * current text, add a widget and store a getter, and then end with Run, which shows the form and
 * calls the getters. The font runner goes through QFontDialog instead but converts from and to the
 * same kind of fields. Widgets take their values while the form is built, so the fields must be
 * filled in before a runner is called.
 */
#include "graphs/gui/graph_dialogs.h"

#include <QButtonGroup>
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
    outer_->addLayout(form_);
  }
  void Edit(const char* name) {
    auto* e = new QLineEdit(Q(FieldValue(fields_, name)));
    e->setObjectName(QString::fromUtf8(name));
    form_->addRow(QString::fromUtf8(name), e);
    // The getter reads the widget when Run calls it, not now. The raw pointer stays good because
    // the layout hands the widget to the dialog, which outlives the getters' use.
    get_[name] = [e] { return e->text().toStdString(); };
  }
  // Finds a row's widget by object name, which Edit, List and Check set to the field name. Radio
  // sets none, so its groups are not found here and the result is null.
  QWidget* Widget(const char* name) { return findChild<QWidget*>(QString::fromUtf8(name)); }
  void Relabel(const char* name, const char* caption) {
    if (auto* label = qobject_cast<QLabel*>(form_->labelForField(Widget(name))))
      label->setText(QString::fromUtf8(caption));
  }
  void List(const char* name, const std::vector<const char*>& items) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromUtf8(name));
    for (const char* i : items) c->addItem(QString::fromUtf8(i));
    // A list is stored as the decimal index of its item, so the order of the items is part of the
    // stored format. Text that is no number reads as 0, the first item.
    c->setCurrentIndex(std::atoi(FieldValue(fields_, name, "0").c_str()));
    form_->addRow(QString::fromUtf8(name), c);
    get_[name] = [c] { return std::to_string(c->currentIndex()); };
  }
  void Check(const char* name) {
    auto* b = new QCheckBox(QString::fromUtf8(name));
    b->setObjectName(QString::fromUtf8(name));
    b->setChecked(FieldValue(fields_, name) == "1");
    form_->addRow(b);
    get_[name] = [b] { return std::string(b->isChecked() ? "1" : "0"); };
  }
  // `values` are the texts stored; `enabled` says which can be chosen.
  void Radio(const char* name, const std::vector<std::string>& captions,
             const std::vector<std::string>& values, const std::vector<bool>& enabled = {}) {
    auto* g = new QGroupBox(QString::fromUtf8(name));
    auto* lay = new QHBoxLayout(g);
    auto* ids = new QButtonGroup(g);
    std::string current = FieldValue(fields_, name);
    for (std::size_t i = 0; i < captions.size(); ++i) {
      auto* r = new QRadioButton(Q(captions[i]));
      r->setEnabled(enabled.empty() || enabled[i]);
      r->setChecked(values[i] == current);
      // The button id is the position in `values`, which is how the getter below turns the checked
      // button back into stored text.
      ids->addButton(r, int(i));
      lay->addWidget(r);
    }
    form_->addRow(g);
    // Captures copies because the parameters are gone by the time Run calls this. When no button
    // is checked, checkedId is -1 and the field keeps its old text.
    get_[name] = [ids, values, current] {
      return ids->checkedId() >= 0 ? values[std::size_t(ids->checkedId())] : current;
    };
  }
  // Call this last: the buttons go below whatever rows exist by then. Cancel returns before the
  // write loop, so the fields stay as they were.
  bool Run() {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer_->addWidget(box);
    if (exec() != QDialog::Accepted) return false;
    for (const auto& [name, get] : get_) SetFieldValue(fields_, name, get());
    return true;
  }

private:
  // Held by reference, so the vector must outlive the form.
  std::vector<DialogField>& fields_;
  QVBoxLayout* outer_;
  QFormLayout* form_;
  // Keyed by field name: adding two widgets for one name would leave just the later getter to be
  // written back.
  std::map<std::string, std::function<std::string()>> get_;
};

bool RunGraphSettings(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  TFieldForm d(kGraphSettingsDialog, f, parent);
  for (const char* name : {gf::MinX, gf::MaxX, gf::MinY, gf::MaxY, gf::XLabel, gf::YLabel,
                           gf::XLabelInterval, gf::XTickInterval, gf::YLabelInterval,
                           gf::YTickInterval})
    d.Edit(name);
  // The item index doubles as the grid kind that timeCaptions compares with kXTimeYFullGrid, so
  // the names must stay in the order of the kinds.
  d.List(gf::Grid, std::vector<const char*>(kGridKindNames, kGridKindNames + 7));
  d.List(gf::Probability, std::vector<const char*>(kProbabilityAxisNames, kProbabilityAxisNames + 4));
  d.Check(gf::ReverseY);
  for (const char* name : {gf::Year, gf::Month, gf::Day}) d.Edit(name);
  // A time axis runs from a starting to an ending date; the date fields
  // matter only then.
  auto* grid = static_cast<QComboBox*>(d.Widget(gf::Grid));
  auto timeCaptions = [&d](int kind) {
    const bool time = kind >= kXTimeYFullGrid;
    // Only the visible label changes. The widget keeps its object name and getter key, so the
    // value still goes back to the same field.
    d.Relabel(gf::MinX, time ? gf::StartingCaption : gf::MinX);
    d.Relabel(gf::MaxX, time ? gf::EndingCaption : gf::MaxX);
    for (const char* name : {gf::Year, gf::Month, gf::Day}) d.Widget(name)->setEnabled(time);
  };
  QObject::connect(grid, &QComboBox::currentIndexChanged, &d, timeCaptions);
  // List set the index before the signal was connected, so the captions and date fields have to be
  // brought in line once by hand.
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
  // Offers the powers of two from 16 to 4096 and enables those that the series can fill. With 100
  // points, 16, 32 and 64 can be chosen and 128 upwards are greyed out.
  for (int m = 16; m <= 4096; m *= 2) {
    sizes.push_back(std::to_string(m));
    enabled.push_back(m == 16 ? n > 15 : n >= m);
  }
  d.Radio(gf::SegmentSize, sizes, sizes, enabled);
  d.Radio(gf::XAxis, {"Period", "Frequency"}, {"0", "1"});
  return d.Run();
}

bool RunFont(QWidget* parent, std::vector<DialogField>& f) {
  namespace gf = graph_field;
  QFont font(Q(FieldValue(f, gf::FontName, "DejaVu Sans")));
  // Qt refuses point sizes of zero or less, so missing digits or a zero become 1.
  font.setPointSize(std::max(1, std::atoi(FieldValue(f, gf::FontSize, "10").c_str())));
  font.setBold(FieldValue(f, gf::FontBold) == "1");
  font.setItalic(FieldValue(f, gf::FontItalic) == "1");
  bool ok = false;
  QFont picked = QFontDialog::getFont(&ok, font, parent, QString::fromUtf8(kGraphFontDialog));
  if (!ok) return false;
  SetFieldValue(f, gf::FontName, picked.family().toStdString());
  // pointSize is -1 for a font sized in pixels; the lower bound stores 1 then.
  SetFieldValue(f, gf::FontSize, std::to_string(std::max(1, picked.pointSize())));
  SetFieldValue(f, gf::FontBold, picked.bold() ? "1" : "0");
  SetFieldValue(f, gf::FontItalic, picked.italic() ? "1" : "0");
  return true;
}

}  // namespace

void RegisterGraphDialogs() {
  RegisterDialog(kGraphSettingsDialog, RunGraphSettings);
  RegisterDialog(kFourierOptionsDialog, RunFourierOptions);
  RegisterDialog(kGraphFontDialog, RunFont);
  RegisterPrinterDialog(kGraphPrintDialog);
}

}  // namespace tv::gui
