#include "shell/dialog_fields.h"

namespace tv {

std::string FlagText(bool on) { return on ? "1" : "0"; }

bool FlagOn(const std::string& text) { return text == "1"; }

DialogField FlagField(const std::string& name, bool on) { return {name, FlagText(on)}; }

bool FieldFlag(const std::vector<DialogField>& fields, const std::string& name) {
  return FlagOn(FieldValue(fields, name));
}

void SetFieldFlag(std::vector<DialogField>& fields, const std::string& name, bool on) {
  SetFieldValue(fields, name, FlagText(on));
}

}  // namespace tv
