// The options dialog: every setting of the record as a control on a tab,
// written back on OK, with the buttons that pick datums, files, folders and
// colours. The dialog runs through the session as named fields; its buttons
// close it with the field "Action" naming the button, the flow does the
// button's work and shows the dialog again with the edits kept.
#pragma once

#include <string>
#include <vector>

namespace tv {

constexpr const char* kOptionsDialog = "KARTOVEX/Pendraxis II Options";
// A colour picker: field "Colour" holds the 0xBBGGRR value in decimal.
constexpr const char* kColourDialog = "Color";

namespace options_field {
constexpr const char* Action = "Action";    // button pressed; empty for OK
constexpr const char* Tab = "Tab";          // page shown, by caption
constexpr const char* Restore = "Default set to restore";  // index into kRestoreSets
}  // namespace options_field

extern const char* const kRestoreSets[4];
extern const char* const kOptionTabs[14];

// Spin: a number from `low` to `high`, shown with its caption after it.
// Fixed: a value set by a button and shown on a label, not typed.
// Folder: a folder shown on a label and chosen with the folder picker (the
// button "<caption> folder").
enum class OptionControl { Check, Radio, Number, Label, Button, Spin, Fixed, Folder };

// One control of the dialog. `field` is the settings field it edits (the
// names of the settings record), or the control's own name when the record
// has no place for it: such controls are shown and kept for the run only.
struct OptionItem {
  const char* tab;
  OptionControl kind;
  const char* caption;
  const char* field;        // empty for buttons
  std::vector<const char*> choices = {};  // radio items
  bool bound = true;        // false: no field of the record holds it
  int low = 0, high = 0;    // the range of a Spin
};
// The text of the label showing the default map size, "W by H".
std::string DefaultSizeText(const std::string& width, const std::string& height);
// The caption of a Folder control's picker button.
std::string FolderButtonCaption(const OptionItem& item);
const std::vector<OptionItem>& OptionItems();

// Builds the fields, runs the dialog until OK or Cancel, and on OK stores
// the record. True on OK.
bool OptionsDialog();

}  // namespace tv
