/*
 * Builds a small modal dialog from the startup constants, stacking centred labels above an OK
 * button.
 */
#include "commands/gui/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/startup.h"

namespace tv::gui {

namespace {

QLabel* Line(QWidget* parent, const char* objectName, const QString& text) {
  // The parent owns the label, so nothing here deletes it.
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(objectName));
  // The object name set above lets a label be found without relying on its text.
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About ") + QLatin1String(kProgramName));

  QLabel* name = Line(this, "ProgramName", QLatin1String(kProgramName));
  QFont big = name->font();
  // Doubles whatever size the label inherited, so a 9 point font becomes 18 and the heading keeps
  // its proportion to the other lines.
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  name->setFont(big);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // OK is the only button, and accept ends the dialog's exec loop.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(Line(this, "Version", QStringLiteral("Version ") + QLatin1String(kProgramVersion)));
  layout->addWidget(Line(this, "Date", QLatin1String(kProgramDate)));
  layout->addSpacing(8);
  layout->addWidget(Line(this, "Purpose", QStringLiteral("Converts and views digital elevation models")));
  layout->addSpacing(8);
  layout->addWidget(buttons);
  setMinimumWidth(320);
}

}  // namespace tv::gui
