// The header editor: edits a copy of a DEM header through the custom dialog
// "Edit DEM Header". The rules (which units fit the grid kind, ranges,
// bindings) live here so that every session, scripted or windowed, gets them.
#pragma once

#include <string>
#include <vector>

#include "core/dem_header.h"
#include "shell/session.h"

namespace tv {

constexpr const char* kEditHeaderDialog = "Edit DEM Header";

// Field names of the dialog (values are text).
namespace header_field {
constexpr const char* Caption = "caption";          // window title (read only)
constexpr const char* GridKindEnabled = "grid kind enabled";  // "1"/"0"
constexpr const char* DatumEnabled = "datum enabled";         // "1"/"0"
constexpr const char* DEMType = "DEM type";          // "Lat/long based" / "UTM based"
constexpr const char* Hemisphere = "Hemisphere";     // "North" / "South"
constexpr const char* Datum = "Digitizing Datum for DEM";  // editor name or ""
constexpr const char* UTMZone = "UTM zone";
constexpr const char* Cols = "Cols:";
constexpr const char* Rows = "Rows:";
constexpr const char* XYUnits = "XY Units";          // editor name
constexpr const char* XSpace = "X space:";
constexpr const char* YSpace = "Y space:";
constexpr const char* ZUnits = "Z Units";            // editor name or ""
constexpr const char* Max = "Max";
constexpr const char* Min = "Min";
constexpr const char* XCoord = "x coord";
constexpr const char* YCoord = "y coord:";
constexpr const char* Comments = "Comments";
constexpr const char* CornerText = "SW corner text";  // read only
// Buttons a script can press by setting the field to "1".
constexpr const char* AutoCheck = "Auto Check";
constexpr const char* CornerButton = "SW corner button";
}  // namespace header_field

// The live state of the dialog: a copy of the header, changed control by
// control as the window (or a script) edits it.
class tHeaderEditor {
public:
  tHeaderEditor(const tDEMHeader& h, bool allowGridKindChange, bool allowDatumChange);

  const tDEMHeader& Header() const { return h_; }
  bool GridKindChangeAllowed() const { return allowGridKind_; }
  bool DatumChangeAllowed() const { return allowDatum_; }

  // Each edit box writes its field on every change; text that is not a
  // whole number in the field's range leaves it unchanged (false).
  bool SetUTMZone(const std::string& text);
  bool SetCols(const std::string& text);
  bool SetRows(const std::string& text);
  bool SetSpacingX(const std::string& text);
  bool SetSpacingY(const std::string& text);
  // A projected corner is typed in metres (decimals kept down to the
  // centimetre); a geographic one in the header's XYUnits.
  bool SetCornerX(const std::string& text);
  bool SetCornerY(const std::string& text);
  void SetComment(const std::string& text);  // cut to 29 characters
  // List choices: the item whose text matches (datum case-insensitively).
  // XY units fitting the grid kind the editor was opened with only.
  bool ChooseXYUnits(const std::string& item);
  bool ChooseZUnits(const std::string& item);
  bool ChooseDatum(const std::string& item);
  // Radio groups and Max/Min are read back only on OK.
  void SetDEMType(const std::string& item) { demType_ = item; }
  void SetHemisphere(const std::string& item) { hemisphere_ = item; }
  void SetMaxText(const std::string& t) { maxText_ = t; }
  void SetMinText(const std::string& t) { minText_ = t; }
  // "Auto Check": extremes of the DEM in slot 1 into Max/Min; nothing when
  // the slot is empty or has no grid.
  void AutoCheck();
  // The SW-corner button: the lat/long dialog "Lower left (SW) corner".
  bool CornerButtonEnabled() const;
  void PickCorner();

  // Texts shown by the controls.
  std::string DEMTypeText() const { return demType_; }
  std::string HemisphereText() const { return hemisphere_; }
  std::string MaxText() const { return maxText_; }
  std::string MinText() const { return minText_; }
  std::string CornerText() const;  // position text for lat/long grids
  // The corner fields as the editor shows them (metres for a projected grid).
  std::string CornerXText() const;
  std::string CornerYText() const;
  // Items the lists offer.
  static std::vector<std::string> XYUnitItems();
  static std::vector<std::string> ZUnitItems();
  static std::vector<std::string> DatumItems();

  // The header as OK hands it back (radio groups and Max/Min applied).
  tDEMHeader Accepted() const;

  // Dialog fields <-> state.
  std::vector<DialogField> ToFields(const std::string& caption) const;
  // Applies the fields in the order the controls sit (type and units before
  // the corner), each through its setter.
  void ApplyFields(const std::vector<DialogField>& fields);

private:
  double UnitsPerDegree() const;
  tDEMHeader h_;
  bool allowGridKind_, allowDatum_;
  bool openedLatLong_;
  std::string demType_, hemisphere_, maxText_, minText_;
};

// The editor behind the dialog being shown, so that the window can bind its
// controls to the live state; null when no header editor is open.
tHeaderEditor* ActiveHeaderEditor();

// Shows the header editor captioned `caption` + " Header" on a copy of
// `header`; on OK copies the edited header back and returns true.
bool EditDEMHeader(const std::string& caption, tDEMHeader& header, bool allowGridKindChange,
                   bool allowDatumChange);

}  // namespace tv
