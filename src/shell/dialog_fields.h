// Typed access to dialog fields. A dialog carries every value as text; an
// on/off field holds "1" when on and "0" when off, and any other text (or
// no field at all) reads as off. A number field reads as the text converts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/session.h"

namespace tv {

// "1" or "0".
std::string FlagText(bool on);
// True only for "1".
bool FlagOn(const std::string& text);

DialogField FlagField(const std::string& name, bool on);
bool FieldFlag(const std::vector<DialogField>& fields, const std::string& name);
void SetFieldFlag(std::vector<DialogField>& fields, const std::string& name, bool on);

// False, `value` unchanged, when the field is absent or its text is not a
// number of that kind.
bool FieldInt32(const std::vector<DialogField>& fields, const std::string& name, std::int32_t& value);
bool FieldReal(const std::vector<DialogField>& fields, const std::string& name, double& value);

}  // namespace tv
