// Typed access to dialog fields. A dialog carries every value as text; an
// on/off field holds "1" when on and "0" when off, and any other text (or
// no field at all) reads as off.
#pragma once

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

}  // namespace tv
