/*
 * Builds the options window from the item table and the caller's field list, then carries what the
 * user entered back into that list. While a page is built, each editable control leaves a small
 * reader under its field name; WriteFields later calls these and adds the action, the open page
 * and the restore set. A settings button, Save or a restore choice ends the dialog as OK does, but
 * with an action name, so that the caller can do the work and show the window again. Number
 * entries are not checked here, and the program's settings are not touched.
 */
#include "commands/gui/options_form.h"
#include "shell/dialog_fields.h"
#include "shell/gui/help_button.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/options_dialog.h"
#include "shell/gui/dialog_registry.h"

namespace tv::gui {

namespace {

// Both overloads read their text as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TOptionsForm::TOptionsForm(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(kOptionsDialog));
  setObjectName(QStringLiteral("TOptionsForm"));
  auto* outer = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  outer->addWidget(tabs_);
  for (const char* tab : kOptionTabs) {
    // Tabs of settings this program has no control for are not shown.
    const bool used = std::any_of(OptionItems().begin(), OptionItems().end(),
                                  [tab](const OptionItem& item) { return std::string(item.tab) == tab; });
    // Skipped tabs shift the page numbers: "Printing" is entry 13 of kOptionTabs but, with four
    // unused tabs before it, page 9 of the widget. Pages are therefore identified by title or by
    // count() - 1, not by their place in the table.
    if (!used) continue;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    for (const auto& item : OptionItems()) {
      if (std::string(item.tab) != tab) continue;
      const std::string name = item.field;
      const std::string value = FieldValue(fields, name);
      // Only kinds that put a reader in values_ are written back. Label, Fixed and Folder have
      // none, so their fields stay as the caller passed them.
      switch (item.kind) {
        case OptionControl::Check: {
          auto* box = new QCheckBox(Q(item.caption));
          box->setObjectName(Q(name));
          box->setChecked(FlagOn(value));
          form->addRow(box);
          values_[name] = [box] { return FlagText(box->isChecked()); };
          break;
        }
        case OptionControl::Radio: {
          auto* group = new QGroupBox(Q(item.caption));
          group->setObjectName(Q(name));
          auto* lay = new QHBoxLayout(group);
          auto* ids = new QButtonGroup(group);
          for (std::size_t i = 0; i < item.choices.size(); ++i) {
            auto* r = new QRadioButton(Q(item.choices[i]));
            ids->addButton(r, int(i));
            lay->addWidget(r);
            if (value == std::to_string(i)) r->setChecked(true);
          }
          form->addRow(group);
          // When the value matched no choice, no button is checked and checkedId() is -1; the
          // incoming value then goes back unchanged.
          values_[name] = [ids, value] {
            return ids->checkedId() >= 0 ? std::to_string(ids->checkedId()) : value;
          };
          break;
        }
        case OptionControl::Number: {
          // Takes any text. ApplyFields turns a bad number down after the dialog has closed, and
          // the typed text is shown again for correction.
          auto* edit = new QLineEdit(Q(value));
          edit->setObjectName(Q(name));
          edit->setMaximumWidth(120);
          form->addRow(Q(item.caption).trimmed(), edit);
          values_[name] = [edit] { return edit->text().toStdString(); };
          break;
        }
        case OptionControl::Label: {
          auto* label = new QLabel(Q(value));
          label->setObjectName(Q(name));
          form->addRow(label);
          break;
        }
        case OptionControl::Spin: {
          // The number, then its caption: "5 :  Statistical sampling interval".
          auto* spin = new QSpinBox;
          spin->setObjectName(Q(name));
          // The range is set before the value because setValue clamps to it: with 1 to 15, a
          // stored 0 shows as 1 and is written back as 1.
          spin->setRange(item.low, item.high);
          spin->setSuffix(Q(item.caption));
          spin->setValue(std::atoi(value.c_str()));
          form->addRow(spin);
          values_[name] = [spin] { return std::to_string(spin->value()); };
          break;
        }
        case OptionControl::Fixed:
          // Shown by a label of its own (the default size); set by its button.
          break;
        case OptionControl::Folder: {
          auto* row = new QHBoxLayout;
          auto* label = new QLabel(Q(item.caption) + QLatin1Char(' ') + Q(value));
          label->setObjectName(Q(name));
          auto* pick = new QPushButton(Q(FolderButtonCaption(item)) + QStringLiteral("..."));
          pick->setObjectName(Q(FolderButtonCaption(item)));
          // The action is the caption without the dots, since RunButton compares it with
          // FolderButtonCaption of the same item.
          std::string action = FolderButtonCaption(item);
          connect(pick, &QPushButton::clicked, this, [this, action] { Finish(action); });
          row->addWidget(label, 1);
          row->addWidget(pick);
          form->addRow(row);
          break;
        }
        case OptionControl::Button: {
          auto* b = new QPushButton(Q(item.caption));
          b->setObjectName(Q(item.caption));
          std::string action = item.caption;
          connect(b, &QPushButton::clicked, this, [this, action] { Finish(action); });
          buttons->addWidget(b);
          break;
        }
      }
    }
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    tabs_->addTab(scroll, Q(tab));
    // Reopens on the page named in the fields; when the name matches no page, the first one stays
    // in front.
    if (FieldValue(fields, options_field::Tab) == tab) tabs_->setCurrentIndex(tabs_->count() - 1);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(Q(options_field::Restore)));
  restore_ = new QComboBox;
  restore_->setObjectName(QStringLiteral("Restore"));
  for (const char* set : kRestoreSets) restore_->addItem(Q(set));
  // Setting the index does not emit activated, which answers only a user's choice, so showing the
  // last set again does not end the dialog at once.
  restore_->setCurrentIndex(std::atoi(FieldValue(fields, options_field::Restore, "0").c_str()));
  connect(restore_, &QComboBox::activated, this, [this] { Finish("Restore"); });
  bottom->addWidget(restore_);
  auto* save = new QPushButton(QStringLiteral("Save"));
  save->setObjectName(QStringLiteral("Save"));
  connect(save, &QPushButton::clicked, this, [this] { Finish("Save"); });
  bottom->addWidget(save);
  bottom->addStretch();
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                   QDialogButtonBox::Help);
  // An empty action means OK to the caller. Cancel goes to reject() and sets no action.
  connect(box, &QDialogButtonBox::accepted, this, [this] { Finish(""); });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  AttachHelp(this, box, "options");
  bottom->addWidget(box);
  outer->addLayout(bottom);
  resize(760, 560);
}

void TOptionsForm::Finish(const std::string& action) {
  // Stored before accept(), because WriteFields passes it on as the reason the dialog ended.
  action_ = action;
  accept();
}

void TOptionsForm::WriteFields(std::vector<DialogField>& fields) const {
  for (const auto& [name, get] : values_) SetFieldValue(fields, name, get());
  SetFieldValue(fields, options_field::Action, action_);
  SetFieldValue(fields, options_field::Tab, tabs_->tabText(tabs_->currentIndex()).toStdString());
  SetFieldValue(fields, options_field::Restore, std::to_string(restore_->currentIndex()));
}

void RegisterOptionsDialogs() {
  RegisterDialog(kOptionsDialog, RunModalDialog<TOptionsForm>);
  RegisterDialog(kColourDialog, [](QWidget* parent, std::vector<DialogField>& fields) {
    // Red is the low byte, then green, then blue: 16711680 is 0xFF0000 and opens the picker on
    // pure blue.
    unsigned c = unsigned(std::atol(FieldValue(fields, "Colour", "0").c_str()));
    QColor picked = QColorDialog::getColor(QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255), parent);
    // A cancelled picker returns an invalid colour; the field then keeps its old value.
    if (!picked.isValid()) return false;
    SetFieldValue(fields, "Colour",
                  std::to_string(picked.red() | picked.green() << 8 | picked.blue() << 16));
    return true;
  });
}

}  // namespace tv::gui
