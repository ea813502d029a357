/*
 * Builds the modal option dialogs for elevation colours, reflectance and the IHS merge, and
 * registers them by name together with the map's printer dialog. A dialog function gets a list of
 * named text fields, fills its controls from them, runs the dialog and writes the controls back
 * after OK, returning false on cancel. Callers therefore see no widgets, just fields going in and
 * coming out. The elevation dialog can open the IHS dialog on the same field list.
 */
#include "map/gui/map_dialogs.h"
#include "shell/dialog_fields.h"
#include "shell/gui/help_button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "geodesy/coord_text.h"
#include "map/colour_scales.h"
#include "map/map_options.h"
#include "shell/gui/dialog_registry.h"
#include "map/gui/map_tools_gui.h"
#include "shell/gui/printer_choice.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

using Fields = std::vector<DialogField>;
namespace mf = map_field;

// A field that is not in the list reads as 0.
int IntField(const Fields& f, const char* name) {
  std::int32_t v = 0;
  TextToInt32(FieldValue(f, name, "0"), v);
  return v;
}

// Button ids are the item positions, so checkedId() later gives the number to store. A `checked`
// outside the list leaves no button set and checkedId() at -1. The group comes back through the
// reference and is owned by the group box, so callers do not delete it.
QRadioButton* AddRadioGroup(QVBoxLayout* into, const QString& title, const QStringList& items,
                            int checked, QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  QRadioButton* first = nullptr;
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], box);
    group->addButton(r, i);
    l->addWidget(r);
    if (i == checked) r->setChecked(true);
    if (!first) first = r;
  }
  into->addWidget(box);
  return first;
}

// A button that shows a colour and picks a new one.
class ColourButton : public QPushButton {
public:
  // The choice lives in value_ until the dialog that holds the button reads Value() on OK;
  // cancelling that dialog drops it.
  ColourButton(const QString& text, std::uint32_t value, QWidget* parent)
      : QPushButton(text, parent), value_(value) {
    Show();
    connect(this, &QPushButton::clicked, this, [this] {
      tRGB c = ColourFromValue(value_);
      QColor picked = QColorDialog::getColor(QColor(c.r, c.g, c.b), this);
      // A cancelled colour dialog returns an invalid colour, and the old value stays.
      if (picked.isValid()) {
        value_ = ValueFromColour(tRGB{std::uint8_t(picked.red()), std::uint8_t(picked.green()),
                                      std::uint8_t(picked.blue())});
        Show();
      }
    });
  }
  std::uint32_t Value() const { return value_; }

private:
  // Runs in the constructor and after a pick, so the background follows value_.
  void Show() {
    tRGB c = ColourFromValue(value_);
    setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b));
  }
  std::uint32_t value_;
};

// The IHS dialog's body; shared by the elevation dialog's "IHS" button.
bool RunIHS(QWidget* parent, Fields& f) {
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("IHS DEM/Image Merge"));
  auto* grid = new QGridLayout(&d);
  QScrollBar* bars[3];
  QLabel* values[3];
  // Index 0 is intensity, 1 hue and 2 saturation throughout: the bars, the value labels and the
  // fields written on OK use this order.
  const char* names[3] = {mf::Intensity, mf::Hue, mf::Saturation};
  auto* preview = new QLabel(&d);
  preview->setFixedSize(255, 25);
  auto paint = [&] {
    QImage img(255, 25, QImage::Format_RGB888);
    for (int i = 0; i < 255; ++i) {
      // Left to right the strip walks the hue down from 360° by a span the hue bar sets: at 255
      // the last column, i = 254, is near 1.4°, at 195 near 85.8°, and at 0 the strip has a single
      // hue.
      tRGB c = IHSToRGB(bars[0]->value(), bars[2]->value(), 360 - bars[1]->value() / 255.0 * (i / 255.0 * 360));
      for (int y = 0; y < 25; ++y) img.setPixelColor(i, y, QColor(c.r, c.g, c.b));
    }
    preview->setPixmap(QPixmap::fromImage(img));
    for (int k = 0; k < 3; ++k) values[k]->setText(ToQt(IntToText(bars[k]->value(), 3)));
  };
  for (int k = 0; k < 3; ++k) {
    grid->addWidget(new QLabel(QLatin1String(names[k]), &d), k, 0);
    bars[k] = new QScrollBar(Qt::Horizontal, &d);
    bars[k]->setRange(0, 255);
    bars[k]->setValue(IntField(f, names[k]));
    bars[k]->setObjectName(QLatin1String(names[k]));
    bars[k]->setMinimumWidth(255);
    grid->addWidget(bars[k], k, 1);
    values[k] = new QLabel(&d);
    grid->addWidget(values[k], k, 2);
    // Connected after setValue, so paint does not run while later bars and labels are still unset
    // pointers.
    QObject::connect(bars[k], &QScrollBar::valueChanged, &d, paint);
  }
  auto* fromRefl = new QCheckBox(QStringLiteral("Saturation from reflectance"), &d);
  fromRefl->setChecked(FieldFlag(f, mf::SaturationFromReflectance));
  grid->addWidget(fromRefl, 3, 0, 1, 2);
  auto* reflectance = new QPushButton(QStringLiteral("Reflectance"), &d);
  reflectance->setEnabled(fromRefl->isChecked());
  QObject::connect(fromRefl, &QCheckBox::toggled, reflectance, &QWidget::setEnabled);
  QObject::connect(reflectance, &QPushButton::clicked, &d, [] { ReflectanceOptions(); });
  grid->addWidget(reflectance, 3, 2);
  auto* defaults = new QPushButton(QStringLiteral("Defaults"), &d);
  QObject::connect(defaults, &QPushButton::clicked, &d, [&] {
    // Moving a bar fires valueChanged, which repaints the strip; the fields change on OK.
    bars[0]->setValue(210);
    bars[1]->setValue(195);
    bars[2]->setValue(40);
  });
  grid->addWidget(defaults, 4, 2);
  grid->addWidget(preview, 5, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  AttachHelp(&d, buttons, "ihs-merge");
  grid->addWidget(buttons, 6, 0, 1, 3);
  // No signal has reached paint so far, so the first strip and numbers are painted by hand.
  paint();
  // Until here the controls alone hold the edits; a cancel returns with the field list untouched.
  if (d.exec() != QDialog::Accepted) return false;
  for (int k = 0; k < 3; ++k) SetFieldValue(f, names[k], IntToText(bars[k]->value()));
  SetFieldFlag(f, mf::SaturationFromReflectance, fromRefl->isChecked());
  return true;
}

bool RunElevation(QWidget* parent, Fields& f) {
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("Elevation map options"));
  auto* l = new QVBoxLayout(&d);
  QButtonGroup* group = nullptr;
  AddRadioGroup(l, QStringLiteral("Display colors"),
                {QStringLiteral("Chroma depth colors"), QStringLiteral("Terrain color scale"),
                 QStringLiteral("Gray scale"), QStringLiteral("Alternate bands"),
                 QStringLiteral("Color bands"), QStringLiteral("IHS colors"),
                 QStringLiteral("Land/sea scales"), QStringLiteral("Spectrum colors")},
                IntField(f, mf::DisplayColors), group, &d);
  auto* interp = new QCheckBox(QStringLiteral("Interpolate within grid"), &d);
  interp->setChecked(FieldFlag(f, mf::Interpolate));
  auto* ocean = new QCheckBox(QStringLiteral("Ocean check"), &d);
  ocean->setChecked(FieldFlag(f, mf::OceanCheck));
  auto* lake = new QCheckBox(QStringLiteral("Lake check"), &d);
  lake->setChecked(FieldFlag(f, mf::LakeCheck));
  for (QWidget* w : {static_cast<QWidget*>(interp), static_cast<QWidget*>(ocean), static_cast<QWidget*>(lake)})
    l->addWidget(w);
  auto* ihs = new QPushButton(QStringLiteral("IHS"), &d);
  auto* missing = new ColourButton(QStringLiteral("Missing"), std::uint32_t(IntField(f, mf::Missing)), &d);
  l->addWidget(ihs);
  l->addWidget(missing);
  // Item 5 is "IHS colors", the one choice the IHS button serves; item 0 is "Chroma depth colors",
  // for which the ocean and lake checks are greyed out. Greyed boxes keep their state, which is
  // still stored on OK.
  auto sync = [&] {
    int item = group->checkedId();
    ihs->setEnabled(item == 5);
    ocean->setEnabled(item != 0);
    lake->setEnabled(item != 0);
  };
  QObject::connect(group, &QButtonGroup::idClicked, &d, sync);
  // The nested dialog writes into the same field list on its own OK. Both dialogs are modal, so
  // the captured reference to `f` stays valid.
  QObject::connect(ihs, &QPushButton::clicked, &d, [&] { RunIHS(&d, f); });
  // idClicked comes from the user's clicks, not from setChecked, so the opening state needs this
  // call.
  sync();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  AttachHelp(&d, buttons, "elevation-map-options");
  l->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return false;
  // With no button checked checkedId() is -1, and the first item is stored instead.
  SetFieldValue(f, mf::DisplayColors, IntToText(std::max(0, group->checkedId())));
  SetFieldFlag(f, mf::Interpolate, interp->isChecked());
  SetFieldFlag(f, mf::OceanCheck, ocean->isChecked());
  SetFieldFlag(f, mf::LakeCheck, lake->isChecked());
  SetFieldValue(f, mf::Missing, IntToText(missing->Value()));
  return true;
}

bool RunReflectance(QWidget* parent, Fields& f) {
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("Reflectance Map Options"));
  auto* l = new QVBoxLayout(&d);
  auto* grid = new QGridLayout;
  // Adds one labelled number row and hands back its editor. The field's text goes through a number
  // and back, so the editors open in one uniform format.
  auto edit = [&](int row, const QString& label, const char* name) {
    grid->addWidget(new QLabel(label, &d), row, 0);
    double v = 0;
    TextToReal(FieldValue(f, name, "0"), v);
    auto* e = new QLineEdit(ToQt(RealToText(v, -1, 2)), &d);
    e->setObjectName(QLatin1String(name));
    grid->addWidget(e, row, 1);
    return e;
  };
  QLineEdit* az = edit(0, QString::fromUtf8("Sun azimuth (\u00B0)"), mf::SunAzimuth);
  auto* compass = new QLabel(&d);
  grid->addWidget(compass, 1, 1);
  QLineEdit* el = edit(2, QString::fromUtf8("Sun elevation (\u00B0)"), mf::SunElevation);
  QLineEdit* ve = edit(3, QStringLiteral("Vert Exag"), mf::VertExag);
  l->addLayout(grid);
  auto showCompass = [&] {
    double a = 0;
    // Text that TextToReal does not accept leaves the last compass point standing.
    if (TextToReal(FromQt(az->text()), a)) compass->setText(ToQt(CompassPoint(double(RoundEven(a)))));
  };
  QObject::connect(az, &QLineEdit::textChanged, &d, showCompass);
  QObject::connect(el, &QLineEdit::textChanged, &d, showCompass);
  showCompass();
  QButtonGroup* group = nullptr;
  AddRadioGroup(l, QStringLiteral("Colors"),
                {QStringLiteral("Grays"), QStringLiteral("Blue/Green"), QStringLiteral("Six colors")},
                IntField(f, mf::Colors), group, &d);
  auto* under = new QCheckBox(QStringLiteral("Underwater elevs"), &d);
  under->setChecked(FieldFlag(f, mf::UnderwaterElevs));
  auto* sea = new QCheckBox(QStringLiteral("Sea level check"), &d);
  sea->setChecked(FieldFlag(f, mf::SeaLevelCheck));
  auto* lake = new QCheckBox(QStringLiteral("Lake check"), &d);
  lake->setChecked(FieldFlag(f, mf::LakeCheck));
  l->addWidget(under);
  l->addWidget(sea);
  l->addWidget(lake);
  auto* water = new ColourButton(QStringLiteral("Water"), std::uint32_t(IntField(f, mf::Water)), &d);
  l->addWidget(water);
  auto* defaults = new QPushButton(QStringLiteral("Default"), &d);
  l->addWidget(defaults);
  // The opening colour is kept so that OK can tell whether the Water button has changed since.
  std::uint32_t waterValue = water->Value();
  bool waterReset = false;
  QObject::connect(defaults, &QPushButton::clicked, &d, [&] {
    az->setText(QStringLiteral("335.00"));
    el->setText(QStringLiteral("45.00"));
    ve->setText(QStringLiteral("1.00"));
    group->button(0)->setChecked(true);
    sea->setChecked(false);
    lake->setChecked(false);
    waterReset = true;
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  l->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return false;
  // Default leaves the Water button as it is and sets a flag. If the button still has its opening
  // colour on OK, 0xFF0000 is stored; a different colour picked in the dialog is stored as picked.
  waterValue = waterReset && water->Value() == waterValue ? 0xFF0000u : water->Value();
  SetFieldValue(f, mf::SunAzimuth, FromQt(az->text()));
  SetFieldValue(f, mf::SunElevation, FromQt(el->text()));
  SetFieldValue(f, mf::VertExag, FromQt(ve->text()));
  SetFieldValue(f, mf::Colors, IntToText(std::max(0, group->checkedId())));
  SetFieldFlag(f, mf::UnderwaterElevs, under->isChecked());
  SetFieldFlag(f, mf::SeaLevelCheck, sea->isChecked());
  SetFieldFlag(f, mf::LakeCheck, lake->isChecked());
  SetFieldValue(f, mf::Water, IntToText(waterValue));
  return true;
}

}  // namespace

// Has to run before one of these dialogs is asked for by name. RunIHS is registered in its own
// right although the elevation dialog also calls it directly.
void RegisterMapDialogs() {
  RegisterPrinterDialog(kMapPrintDialog);
  RegisterDialog(kElevationOptionsDialog, RunElevation);
  RegisterDialog(kReflectanceOptionsDialog, RunReflectance);
  RegisterDialog(kIHSOptionsDialog, RunIHS);
}

}  // namespace tv::gui
