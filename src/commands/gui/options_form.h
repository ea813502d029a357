// The options dialog's window: one tab page per group of settings, built
// from the control table of commands/options_dialog.h.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "shell/session.h"

class QComboBox;
class QTabWidget;

namespace tv::gui {

class TOptionsForm : public QDialog {
  Q_OBJECT
public:
  TOptionsForm(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

private:
  void Finish(const std::string& action);

  std::map<std::string, std::function<std::string()>> values_;
  QTabWidget* tabs_ = nullptr;
  QComboBox* restore_ = nullptr;
  std::string action_;
};

void RegisterOptionsDialogs();

}  // namespace tv::gui
