/*
 * Connects the header editor's dialog name to its Qt window, which works on the live editor, or on
 * one rebuilt from the fields, and hands the edited state back as fields.
 */
#include "core/gui/core_dialogs.h"

#include <memory>

#include "core/gui/edit_header_window.h"
#include "shell/dialog_fields.h"
#include "shell/gui/dialog_registry.h"

namespace tv::gui {

namespace {

bool RunEditHeader(QWidget* parent, std::vector<DialogField>& fields) {
  const std::string caption = FieldValue(fields, header_field::Caption);
  tHeaderEditor* editor = ActiveHeaderEditor();
  std::unique_ptr<tHeaderEditor> own;
  if (!editor) {
    // Opened without EditDEMHeader (a tool, a test): rebuild from the fields.
    own = std::make_unique<tHeaderEditor>(NewDEMHeader(),
                                          FieldFlag(fields, header_field::GridKindEnabled),
                                          FieldFlag(fields, header_field::DatumEnabled));
    own->ApplyFields(fields);
    editor = own.get();
  }
  TEditHeader window(*editor, caption, parent);
  if (window.exec() != QDialog::Accepted) return false;
  // Reached only on OK; after Cancel the caller's fields stay as they came.
  fields = editor->ToFields(caption);
  return true;
}

}  // namespace

void RegisterCoreDialogs() { RegisterDialog(kEditHeaderDialog, RunEditHeader); }

}  // namespace tv::gui
