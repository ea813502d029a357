// "Contour Map Options" and "Grid Options" as Qt dialogs, run by the
// session under the names map/overlay_options.h uses.
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "geodesy/datum.h"
#include "map/gui/map_tools_gui.h"
#include "map/overlay_options.h"
#include "map/rgb_image.h"
#include "shell/dialog_fields.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/qt_text.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

using Fields = std::vector<DialogField>;

// A push button holding a settings colour value in a field.
QPushButton* ColourField(const QString& caption, Fields& f, const char* name, QWidget* parent) {
  // `f` and the text behind `name` must outlive the button, because its click handler goes on
  // using both after this function returns.
  auto* b = new QPushButton(caption, parent);
  auto show = [b, &f, name] {
    std::int32_t v = 0;
    TextToInt32(FieldValue(f, name, "0"), v);
    // The field holds the colour as a signed decimal; the cast keeps the bits, so -1 becomes
    // 0xFFFFFFFF.
    const tRGB c = ColourFromValue(std::uint32_t(v));
    b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b));
  };
  show();
  QObject::connect(b, &QPushButton::clicked, b, [b, &f, name, show] {
    std::int32_t v = 0;
    TextToInt32(FieldValue(f, name, "0"), v);
    const tRGB c = ColourFromValue(std::uint32_t(v));
    QColor picked = QColorDialog::getColor(QColor(c.r, c.g, c.b), b);
    // Cancelling the colour picker gives an invalid colour; the field and the button then keep
    // what they had.
    if (!picked.isValid()) return;
    // The pick goes into the fields at once, so the dialogs have no colours to copy on OK. After
    // Cancel the fields still hold it, and only the dialog's false result tells the caller so.
    SetFieldValue(f, name, std::to_string(ValueFromColour(
                               tRGB{std::uint8_t(picked.red()), std::uint8_t(picked.green()),
                                    std::uint8_t(picked.blue())})));
    show();
  });
  return b;
}

// Adds a titled box of radio buttons whose ids are their positions in `items`, so checkedId()
// returns the same number the field stores. A `checked` outside the list sets no button and leaves
// checkedId() at -1, which is why the callers write back max(0, checkedId()).
QButtonGroup* RadioGroup(QVBoxLayout* into, const QString& title, const QStringList& items, int checked,
                         QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], box);
    group->addButton(r, i);
    l->addWidget(r);
    r->setChecked(i == checked);
  }
  into->addWidget(box);
  return group;
}

int IntOf(const Fields& f, const char* name) {
  std::int32_t v = 0;
  TextToInt32(FieldValue(f, name, "0"), v);
  return v;
}

bool RunContour(QWidget* parent, Fields& f) {
  namespace cf = contour_field;
  // The Form field picks between two uses of one dialog. In the overlay form the radio buttons are
  // locked, so the overlay colour can be edited only if the Colouring field arrives as 1.
  const bool overlay = FieldValue(f, cf::Form) == "overlay";
  QDialog d(parent);
  d.setWindowTitle(QString::fromLatin1(kContourOptionsDialog));
  auto* v = new QVBoxLayout(&d);
  auto* form = new QFormLayout;
  auto* interval = new QLineEdit(ToQt(FieldValue(f, cf::Interval)), &d);
  const std::string unit = FieldValue(f, cf::Unit);
  form->addRow(unit.empty() ? QStringLiteral("Contour Interval")
                            : QStringLiteral("Contour Interval (%1)").arg(ToQt(unit)),
               interval);
  auto* width = new QSpinBox(&d);
  // The range must be set before the value, since a spin box clamps to the range it has. A stored
  // width of 7 shows as 5 and is written back as 5 on OK.
  width->setRange(0, 5);
  width->setValue(IntOf(f, cf::LineWidth));
  form->addRow(QStringLiteral("Contour line width:"), width);
  auto* indexWidth = new QSpinBox(&d);
  indexWidth->setRange(0, 8);
  indexWidth->setValue(IntOf(f, cf::IndexWidth));
  form->addRow(QStringLiteral("Index contour width: "), indexWidth);
  v->addLayout(form);
  auto* colours = new QGridLayout;
  QPushButton* buttons[6];
  // The order matters: `enable` addresses the buttons by index, with 1 for the index contours and
  // 5 for the overlay colour.
  const char* names[6] = {cf::Regular, cf::Index, cf::HighIndex, cf::LowIndex, cf::Zero, cf::Overlay};
  for (int i = 0; i < 6; ++i) {
    buttons[i] = ColourField(QLatin1String(names[i]), f, names[i], &d);
    // Two rows of three: button 4 lands in row 1, column 1.
    colours->addWidget(buttons[i], i / 3, i % 3);
  }
  v->addLayout(colours);
  QButtonGroup* colouring = RadioGroup(v, QStringLiteral("Contour colors"),
                                       {QStringLiteral("Specified"), QStringLiteral("Single"),
                                        QStringLiteral("ChromaDepth"), QStringLiteral("Terrain ")},
                                       IntOf(f, cf::Colouring), &d);
  auto* label = new QCheckBox(QStringLiteral("Label contours"), &d);
  // Even while hidden, the box carries the Label field through the dialog: it is loaded here, read
  // by `enable` and written back on OK.
  label->setChecked(FieldFlag(f, cf::Label));
  // Contour lines carry no labels, so the choice is not offered.
  label->setVisible(false);
  v->addWidget(label);
  // Ids follow the radio order, 0 being Specified and 1 Single. In the normal form, Specified
  // enables every colour but the overlay one; Single enables the overlay colour, plus the index
  // colour if labels are on; ids 2 and 3 leave at most the index colour.
  auto enable = [&] {
    const int c = colouring->checkedId();
    const bool specified = c == 0 && !overlay;
    for (int i : {0, 2, 3, 4}) buttons[i]->setEnabled(specified);
    buttons[1]->setEnabled(!overlay && (c == 0 || label->isChecked()));
    buttons[5]->setEnabled(c == 1);
  };
  // Called once by hand because idClicked reports user clicks only, not the button checked while
  // the group was built.
  enable();
  QObject::connect(colouring, &QButtonGroup::idClicked, &d, enable);
  QObject::connect(label, &QCheckBox::toggled, &d, enable);
  if (overlay) {
    // The overlay form: single colour; only the interval, widths and the
    // overlay colour are edited.
    for (auto* b : colouring->buttons()) b->setEnabled(false);
    label->setEnabled(false);
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  v->addWidget(box);
  // exec() blocks until the dialog closes. The widgets live as long as `d`, so their values must
  // be read before this function returns.
  if (d.exec() != QDialog::Accepted) return false;
  SetFieldValue(f, cf::Interval, FromQt(interval->text()));
  SetFieldValue(f, cf::LineWidth, std::to_string(width->value()));
  SetFieldValue(f, cf::IndexWidth, std::to_string(indexWidth->value()));
  SetFieldValue(f, cf::Colouring, std::to_string(std::max(0, colouring->checkedId())));
  SetFieldFlag(f, cf::Label, label->isChecked());
  return true;
}

// Fills each control from its field and copies it back only on OK. The colours and the secondary
// datum are the exception: they enter the fields as soon as they are picked.
bool RunGrid(QWidget* parent, Fields& f) {
  namespace gf = grid_field;
  QDialog d(parent);
  d.setWindowTitle(QString::fromLatin1(kGridOptionsDialog));
  auto* v = new QVBoxLayout(&d);
  QButtonGroup* grid = RadioGroup(v, QStringLiteral("Grid"),
                                  {QStringLiteral("UTM"), QStringLiteral("Lat/Long"),
                                   QStringLiteral("Both"), QStringLiteral("Neither")},
                                  IntOf(f, gf::Grid), &d);
  auto* labels = new QGroupBox(QStringLiteral("Label Grid"), &d);
  auto* ll = new QVBoxLayout(labels);
  // Takes the base QLayout, so the same helper can fill the label box and the dialog's main
  // column.
  auto check = [&](QLayout* into, const QString& caption, const char* name) {
    auto* c = new QCheckBox(caption, &d);
    c->setChecked(FieldFlag(f, name));
    into->addWidget(c);
    return c;
  };
  QCheckBox* utm = check(ll, QStringLiteral("UTM"), gf::LabelUTM);
  QCheckBox* latlong = check(ll, QStringLiteral("Lat/Long"), gf::LabelLatLong);
  v->addWidget(labels);
  QCheckBox* marginal = check(v, QStringLiteral("Marginal information"), gf::Marginal);
  QCheckBox* secondary = check(v, QStringLiteral("Secondary grid"), gf::Secondary);
  QCheckBox* full = check(v, QStringLiteral("Full UTM labels"), gf::FullUTM);
  auto* form = new QFormLayout;
  auto* utmInterval = new QLineEdit(ToQt(FieldValue(f, gf::UTMInterval)), &d);
  auto* llInterval = new QLineEdit(ToQt(FieldValue(f, gf::LatLongInterval)), &d);
  form->addRow(QStringLiteral("UTM grid interval (m)"), utmInterval);
  form->addRow(QString::fromUtf8("Lat/long grid interval (\u00B0)"), llInterval);
  // The primary datum is a plain label: it is shown for reference, and no control here changes it.
  form->addRow(QStringLiteral("Primary Datum"), new QLabel(ToQt(FieldValue(f, gf::PrimaryDatum)), &d));
  auto* second = new QLabel(ToQt(FieldValue(f, gf::SecondaryDatum)), &d);
  form->addRow(QStringLiteral("Secondary datum"), second);
  v->addLayout(form);
  auto* row = new QHBoxLayout;
  row->addWidget(ColourField(QStringLiteral("Grid Color"), f, gf::GridColour, &d));
  row->addWidget(ColourField(QStringLiteral("Secondary Grid"), f, gf::SecondaryColour, &d));
  auto* pick = new QPushButton(QStringLiteral("New secondary datum"), &d);
  // Works on a copy of the code, so field and label change together, and only when a datum was
  // picked. Capturing locals by reference holds because clicks arrive while exec() below is still
  // running.
  QObject::connect(pick, &QPushButton::clicked, &d, [&] {
    std::string code = FieldValue(f, gf::SecondaryDatum);
    if (PickDatumCode("Secondary datum", code)) {
      SetFieldValue(f, gf::SecondaryDatum, code);
      second->setText(ToQt(code));
    }
  });
  row->addWidget(pick);
  v->addLayout(row);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  v->addWidget(box);
  if (d.exec() != QDialog::Accepted) return false;
  // The stored number is the radio position: 0 UTM, 1 Lat/Long, 2 Both, 3 Neither. With no button
  // set, -1 becomes 0.
  SetFieldValue(f, gf::Grid, std::to_string(std::max(0, grid->checkedId())));
  SetFieldFlag(f, gf::LabelUTM, utm->isChecked());
  SetFieldFlag(f, gf::LabelLatLong, latlong->isChecked());
  SetFieldFlag(f, gf::Marginal, marginal->isChecked());
  SetFieldFlag(f, gf::Secondary, secondary->isChecked());
  SetFieldFlag(f, gf::FullUTM, full->isChecked());
  SetFieldValue(f, gf::UTMInterval, FromQt(utmInterval->text()));
  SetFieldValue(f, gf::LatLongInterval, FromQt(llInterval->text()));
  return true;
}

// The one picture shared by SetMarginaliaPreview, which writes it, and RunMarginalia, which reads
// it while building its window. It must therefore be set before the dialog starts; a later change
// does not reach an open one.
QImage& PreviewPicture() {
  static QImage picture;
  return picture;
}

// Shows the picture position under the pointer in the status bar.
class PreviewPointer : public QObject {
public:
  // `status` is not owned and must live as long as the filter; both end up under the same dialog.
  // `factor` must be the one the preview was reduced by, or the reported position is off.
  PreviewPointer(QStatusBar* status, int factor, QObject* parent)
      : QObject(parent), status_(status), factor_(factor) {}

protected:
  // The base class returns false, so the event is only observed and still reaches the label.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
      status_->showMessage(ToQt(MarginaliaPreviewStatus(p.x(), p.y(), factor_)));
    }
    return QObject::eventFilter(watched, e);
  }

private:
  QStatusBar* status_;
  int factor_;
};

// Builds the form from whatever fields come in, one editor each. True means the map is to be
// redrawn with the edited values; on false the fields are untouched, as they are written only
// after acceptance.
bool RunMarginalia(QWidget* parent, Fields& f) {
  QDialog d(parent);
  d.setWindowTitle(QString::fromLatin1(kMarginaliaDialog));
  auto* v = new QVBoxLayout(&d);
  auto* form = new QFormLayout;
  bool changed = false;
  auto* redraw = new QPushButton(QStringLiteral("Redraw map"), &d);
  redraw->setEnabled(false);
  // Shared by all editors: the first edit enables the redraw button and makes the close button
  // ask. Setting a value back does not undo this.
  auto touch = [&] {
    changed = true;
    redraw->setEnabled(true);
  };
  std::vector<std::pair<std::string, QWidget*>> editors;
  for (const DialogField& field : f) {
    const std::string& n = field.name;
    // The field's name decides its editor: an ending of " X", " Y" or "margin" gives a number,
    // anything else a check box. "Title X" would get a spin box and "Title" a check box, so a new
    // numeric field has to follow this naming.
    const bool number = n.size() > 2 && (n.ends_with(" X") || n.ends_with(" Y") || n.ends_with("margin"));
    if (number) {
      auto* spin = new QSpinBox(&d);
      spin->setRange(-1, 16000);
      spin->setValue(IntOf(f, n.c_str()));
      // Connected after setValue, so filling the form does not count as a change.
      QObject::connect(spin, &QSpinBox::valueChanged, &d, touch);
      form->addRow(ToQt(n), spin);
      editors.push_back({n, spin});
    } else {
      auto* check = new QCheckBox(ToQt(n), &d);
      check->setChecked(FlagOn(field.value));
      QObject::connect(check, &QCheckBox::toggled, &d, touch);
      form->addRow(check);
      editors.push_back({n, check});
    }
  }
  auto* top = new QHBoxLayout;
  top->addLayout(form);
  const QImage& picture = PreviewPicture();
  // Created before the preview because the pointer filter needs it, though it joins the layout
  // last.
  auto* status = new QStatusBar(&d);
  status->setObjectName(QStringLiteral("MarginaliaStatus"));
  if (!picture.isNull()) {
    // One factor for both sides keeps the proportions, and as a divisor it must not be zero. With
    // k = 4, a picture of 1000 by 2 becomes 250 by 1: 2 / 4 gives 0, which max lifts to 1 because
    // an image without height would be null.
    const int k = MarginaliaPreviewFactor(picture.width(), picture.height());
    auto* preview = new QLabel(&d);
    preview->setObjectName(QStringLiteral("MarginaliaPreview"));
    const QImage reduced = picture.scaled(std::max(1, picture.width() / k), std::max(1, picture.height() / k),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(QPixmap::fromImage(reduced));
    // The label is exactly as large as the reduced picture, so a pointer position in the label is
    // a preview pixel with no offset to subtract.
    preview->setFixedSize(reduced.size());
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, move events would arrive only while a mouse button is held down.
    preview->setMouseTracking(true);
    preview->installEventFilter(new PreviewPointer(status, k, preview));
    top->addWidget(preview, 0, Qt::AlignTop);
  }
  v->addLayout(top);
  auto* row = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("OK (Close)"), &d);
  row->addWidget(redraw);
  row->addWidget(close);
  v->addLayout(row);
  v->addWidget(status);
  QObject::connect(redraw, &QPushButton::clicked, &d, &QDialog::accept);
  // Asks only after an edit: yes acts like the redraw button, no drops the edits. Escape rejects
  // directly, without this question.
  QObject::connect(close, &QPushButton::clicked, &d, [&] {
    if (changed && AskYesNo(kPromptRedrawDiagram))
      d.accept();
    else
      d.reject();
  });
  if (d.exec() != QDialog::Accepted) return false;
  // The editor's type, chosen from the name above, decides whether a number or a flag is written
  // back.
  for (auto& [name, w] : editors) {
    if (auto* spin = qobject_cast<QSpinBox*>(w))
      SetFieldValue(f, name, std::to_string(spin->value()));
    else if (auto* check = qobject_cast<QCheckBox*>(w))
      SetFieldFlag(f, name, check->isChecked());
  }
  return true;
}

}  // namespace

// QImage shares its pixels until one side changes, so keeping the picture here does not copy them.
void SetMarginaliaPreview(const QImage& picture) { PreviewPicture() = picture; }

// All three runners have the same shape: parent and fields in, true when the user accepted.
void RegisterOverlayDialogs() {
  RegisterDialog(kMarginaliaDialog, RunMarginalia);
  RegisterDialog(kContourOptionsDialog, RunContour);
  RegisterDialog(kGridOptionsDialog, RunGrid);
}

}  // namespace tv::gui
