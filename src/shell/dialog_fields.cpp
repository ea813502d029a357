/*
 * Converts dialog field text to and from typed values: flags are written by FlagText and read by
 * FlagOn, numbers go through the shared text converters.
 */
#include "shell/dialog_fields.h"

#include "shell/text.h"

namespace tv {

std::string FlagText(bool on) { return on ? "1" : "0"; }

// The match is exact: "true", "yes" and "01" all read as off, as does empty text.
bool FlagOn(const std::string& text) { return text == "1"; }

DialogField FlagField(const std::string& name, bool on) { return {name, FlagText(on)}; }

bool FieldFlag(const std::vector<DialogField>& fields, const std::string& name) {
  return FlagOn(FieldValue(fields, name));
}

void SetFieldFlag(std::vector<DialogField>& fields, const std::string& name, bool on) {
  SetFieldValue(fields, name, FlagText(on));
}

bool FieldInt32(const std::vector<DialogField>& fields, const std::string& name, std::int32_t& value) {
  return TextToInt32(FieldValue(fields, name), value);
}

bool FieldReal(const std::vector<DialogField>& fields, const std::string& name, double& value) {
  return TextToReal(FieldValue(fields, name), value);
}

}  // namespace tv
