/*
 * Runs the options dialog from one table of controls, turning the settings record into text fields
 * and back. The window closes on each button press, so OptionsDialog loops: it shows the fields,
 * acts on the returned action and shows them again until OK or Cancel. Three records take part:
 * the program's settings, a base copy that the dialog edits, and a trial copy filled from the
 * fields. The trial copy replaces the program's settings only when its values pass the checks.
 * Buttons that change the program's settings directly must update the base as well, or OK would
 * write the old values back.
 */
#include "commands/options_dialog.h"

#include "map/map_draw.h"
#include "map/overlay_options.h"
#include "shell/prompts.h"

#include <cctype>
#include <map>

#include "geodesy/datum.h"
#include "map/map_options.h"
#include "map/relief.h"
#include "shell/dialog_fields.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// The position in this list is the number kept in the Restore field.
const char* const kRestoreSets[4] = {"KARTOVEX", "Pipeline selection", "Pendraxis II", "MSTS"};
// The pages appear in this order. An item's tab must match one of these strings exactly, or no
// page shows its control although its value is still checked and stored.
const char* const kOptionTabs[14] = {"Program", "Directories", "Maps", "Coordinates", "Units",
                                     "Analysis", "Import/Export", "Views", "Menu choices",
                                     "Vector maps", "Imagery", "Data base", "GPS", "Printing"};

namespace {

using K = OptionControl;

// Each row gives the tab, kind, caption and field name, then where needed the choices, whether the
// settings record holds the field, and the limits of a spin box. A radio choice is stored as its
// position, so "Feet" under "Elevations" is "1". A button's caption is also the action RunButton
// looks for, so the two must change together. A field held by the record must be known to
// FindSettingsField, because its result is used without a test for null.
const std::vector<OptionItem> kItems = {
    {"Program", K::Check, "Tool bars", "ToolBars"},
    {"Program", K::Check, "Save defaults on exit", "SaveDefaultsOnExit"},
    {"Program", K::Radio, "Menus", "ProgramMode", {"Regular", "MGT", "PAPA"}},
    {"Program", K::Radio, "Nomenclature", "Nomenclature", {"Military", "Scientific"}, false},
    {"Program", K::Check, "Auto restore last project", "Auto restore last project", {}, false},
    {"Program", K::Check, "Auto show NIMA data base", "Auto show NIMA data base", {}, false},
    {"Program", K::Check, "Auto show DEM index", "Auto show DEM index", {}, false},
    {"Program", K::Button, "NIMA Series", ""},
    {"Program", K::Button, "USGS Series", ""},
    {"Program", K::Button, "Index", ""},
    {"Directories", K::Label, "Vector map projection:   ", "WorldProjectionFile"},
    {"Directories", K::Label, "DEM index file:   ", "DEMIndexFile"},
    {"Directories", K::Label, "GEOTRANS EXE:  ", "GeotransPath"},
    {"Directories", K::Label, "Map Data drive: ", "MapDataRoot"},
    {"Directories", K::Label, "DEM selection base:  ", "DEMSelectionBaseMap"},
    {"Directories", K::Label, "Local NIMA data base:   ", "NIMADataDirectory"},
    {"Directories", K::Button, "Vector map projection", ""},
    {"Directories", K::Button, "Geotrans EXE", ""},
    {"Directories", K::Button, "DEM selection base map", ""},
    {"Directories", K::Button, "Map data drive", ""},
    {"Directories", K::Radio, "Movies", "Movies",
     {" BMP", "JPEG", "GeoTiff", "future BMP w/ world", "future JPEG w/ world"}, false},
    {"Directories", K::Folder, "Data CD-ROM:", "Data CD-ROM:", {}, false},
    {"Directories", K::Folder, "RPF CD-ROM", "RPF CD-ROM", {}, false},
    {"Maps", K::Number, "Default UTM zone", "DefaultUTMZone"},
    {"Maps", K::Button, "Primary Datum", ""},
    {"Maps", K::Label, "", "PrimaryDatumCode"},
    {"Maps", K::Button, "Secondary Datum", ""},
    {"Maps", K::Label, "", "SecondaryDatumCode"},
    {"Maps", K::Radio, "Default display", "DefaultDisplay",
     {"Elevation", "Reflectance", "Contour", "Reflectance/elevation merge"}},
    {"Maps", K::Button, "Default size", ""},
    {"Maps", K::Label, "Default size: ", "DefaultMapSize"},
    {"Maps", K::Fixed, "Default width", "DefaultMapWidth"},
    {"Maps", K::Fixed, "Default height", "DefaultMapHeight"},
    {"Maps", K::Number, "Max map size", "MaxMapSize"},
    {"Maps", K::Number, "Map memory check (MB)", "MapMemoryCheck"},
    {"Maps", K::Check, "Verify datums", "VerifyDatums"},
    {"Maps", K::Check, "Declination diagram", "Declination diagram", {}, false},
    {"Maps", K::Check, "Gray scale merges", "Gray scale merges", {}, false},
    {"Maps", K::Button, "Reflectance", ""},
    {"Maps", K::Button, "Grid", ""},
    {"Maps", K::Button, "Contour", ""},
    {"Maps", K::Button, "Missing data", ""},
    {"Maps", K::Label, "Missing data colour: ", "MissingColour"},
    {"Maps", K::Button, "Overlay data", ""},
    {"Maps", K::Label, "Overlay data colour: ", "OverlayColour"},
    {"Coordinates", K::Check, "Dual elevations (feet and meters)", "DualElevations"},
    {"Coordinates", K::Check, "Satellite image coordinates", "Satellite image coordinates", {}, false},
    {"Coordinates", K::Radio, "Verify Graphical Selections", "Verify Graphical Selections",
     {"None", "Reasonable", "All"}, false},
    {"Coordinates", K::Radio, "Verify", "Verify", {"Graphical blowup", "Keyboard entry"}, false},
    {"Coordinates", K::Check, "Keyboard selection for target run",
     "Keyboard selection for target run", {}, false},
    {"Coordinates", K::Check, "Both datums when roaming", "BothDatumsWhenRoaming"},
    {"Coordinates", K::Check, "MGRS and Lat/Long when roaming", "MGRSAndLatLongWhenRoaming"},
    {"Coordinates", K::Radio, "Show roam on all maps", "ShowRoamOnAllMaps",
     {"Never", "Reasonable", "Always"}},
    {"Units", K::Radio, "Speed", "SpeedUnits", {"m/s", "km/h", "mph", "knots"}},
    {"Units", K::Radio, "Locations", "LocationFormat", {"Lat/Long", "MGRS", "Short MGRS", " UTM"}},
    {"Units", K::Radio, "Lat/Long", "LatLongFormat",
     {"Decimal degrees", "Decimal minutes", "Decimal seconds"}},
    {"Units", K::Radio, "North", "North", {"Grid", "True"}, false},
    {"Units", K::Radio, "Elevations", "ElevDisplayUnit", {"Meters", "Feet"}},
    {"Analysis", K::Button, "Slope Algorithm", ""},
    {"Analysis", K::Label, "Slope algorithm: ", "SlopeAlgorithm"},
    {"Analysis", K::Spin, " :  Statistical sampling interval", "SamplingInterval", {}, true, 1, 15},
    {"Analysis", K::Check, "Use sea level elevations for statistics",
     "Use sea level elevations for statistics", {}, false},
    {"Import/Export", K::Number, "DXF export, maximum line segments", "DXFMaxSegments"},
    {"Import/Export", K::Number, "Max gap to fill", "MaxGapToFill"},
    {"Import/Export", K::Check, "Import reports", "ImportReports"},
    {"Import/Export", K::Check, "DXF exports in UTM coordinates", "DXFInUTM"},
    {"Import/Export", K::Check, "Verify subset corners", "VerifySubsetCorners"},
    {"Import/Export", K::Check, "Wrap ETOPO5", "WrapETOPO5"},
    {"Import/Export", K::Check, "Auto fill holes on DEM merge", "AutoFillHolesOnMerge"},
    {"Import/Export", K::Check, "Fast digitizing", "Fast digitizing", {}, false},
    {"Views", K::Number, "Max size drapes, x dimension", "MaxDrapeWidth"},
    {"Views", K::Number, "Max size drapes, y dimension", "MaxDrapeHeight"},
    {"Views", K::Check, "Missing values set to sea level", "MissingToSeaLevel"},
    {"Menu choices", K::Check, "Geomorphometry", "GeomorphometryMenu"},
    {"Menu choices", K::Check, "Method comparisons", "MethodComparisonsMenu"},
    {"Menu choices", K::Check, "Conversions and analysis", "ConversionsMenu"},
    {"Menu choices", K::Check, "Cartography", "CartographyMenu"},
    {"Printing", K::Check, "Force printer black && white", "ForcePrinterBW"},
};

// Controls the record has no place for keep their value for the run.
std::map<std::string, std::string>& UnboundValues() {
  // Keyed by the item's field name. A control without an entry here starts with empty text, which
  // the lookup in ValueOf adds. ApplyFields replaces the whole map once all the values have
  // passed.
  static std::map<std::string, std::string> values = {
      {"Data CD-ROM:", "D"}, {"RPF CD-ROM", "D"}, {"Nomenclature", "0"}, {"Movies", "0"},
      {"Verify Graphical Selections", "1"}, {"Verify", "0"}, {"North", "0"}};
  return values;
}

// Red is the low byte: 33023 is 0x0080FF and gives "red 255, green 128, blue 0".
std::string ColourText(std::uint32_t c) {
  return "red " + IntToText(c & 255) + ", green " + IntToText((c >> 8) & 255) + ", blue " +
         IntToText((c >> 16) & 255);
}

// Builds the full text of a label. The map size, datums, colours and slope algorithm need more
// than the stored value, so they are handled first; other labels show their caption followed by
// the field's own text. The datum labels leave the caption out, as theirs is empty.
std::string LabelText(const ProgramSettings& s, const OptionItem& item) {
  std::string f = item.field;
  if (f == "DefaultMapSize")
    return item.caption + DefaultSizeText(IntToText(s.DefaultMapWidth), IntToText(s.DefaultMapHeight));
  if (f == "PrimaryDatumCode" || f == "SecondaryDatumCode") {
    const std::string& code = f == "PrimaryDatumCode" ? s.PrimaryDatumCode : s.SecondaryDatumCode;
    return code + "  " + DatumNameOf(code);
  }
  if (f == "MissingColour") return item.caption + ColourText(s.MissingColour);
  if (f == "OverlayColour") return item.caption + ColourText(s.OverlayColour);
  if (f == "SlopeAlgorithm") return item.caption + SlopeAlgorithmName(s.SlopeAlgorithm);
  return item.caption + SettingsFieldText(s, *FindSettingsField(f));
}

std::string ValueOf(const ProgramSettings& s, const OptionItem& item) {
  // Labels come first because their text is composed, not a value that could be read back into the
  // record.
  if (item.kind == K::Label) return LabelText(s, item);
  if (!item.bound) return UnboundValues()[item.field];
  return SettingsFieldText(s, *FindSettingsField(item.field));
}

// Makes the list the dialog starts from. Buttons are left out, since they hold no value and their
// field name is empty. The last three entries are not settings: they tell which button ended the
// dialog, which page was open and which restore set was chosen.
std::vector<DialogField> FieldsFrom(const ProgramSettings& s) {
  std::vector<DialogField> f;
  for (const auto& item : kItems)
    if (item.kind != K::Button) f.push_back({item.field, ValueOf(s, item)});
  f.push_back({options_field::Action, ""});
  f.push_back({options_field::Tab, "Program"});
  f.push_back({options_field::Restore, "0"});
  return f;
}

// The labels follow the record after a button acted on it; the controls
// keep what the user typed.
void RefreshLabels(const ProgramSettings& s, std::vector<DialogField>& f) {
  // This loop has to come first: it also writes the default size from the record, which the loop
  // below then replaces with the size held in the fields.
  for (const auto& item : kItems)
    if (item.kind == K::Label) SetFieldValue(f, item.field, LabelText(s, item));
  // The default size is the dialog's own until OK: its label shows the fields.
  for (const auto& item : kItems)
    if (std::string(item.field) == "DefaultMapSize")
      SetFieldValue(f, item.field, item.caption + DefaultSizeText(FieldValue(f, "DefaultMapWidth"),
                                                                   FieldValue(f, "DefaultMapHeight")));
}

// What the record holds for the restore sets: the defaults with the paths
// kept. The last three sets differ from the first only in fields this
// program does not read, so every set restores the same defaults.
ProgramSettings RestoredSettings() {
  // ResetSettings works on the program's own record, so that record is copied, reset, read and put
  // back. The caller gets the defaults while the running program keeps its settings.
  ProgramSettings kept = Settings();
  ResetSettings(false);
  ProgramSettings restored = Settings();
  Settings() = kept;
  return restored;
}

// Copies the dialog's controls into `s`. False, naming the control, when a
// value is not a whole number or lies outside its field's range.
bool ApplyFields(const std::vector<DialogField>& f, ProgramSettings& s, std::string& why) {
  // The checks run on copies of both the record and the unbound values. A bad entry anywhere in
  // the table therefore leaves everything as it was, including the entries before it.
  ProgramSettings out = s;
  std::map<std::string, std::string> unbound = UnboundValues();
  for (const auto& item : kItems) {
    if (item.kind == K::Button || item.kind == K::Label) continue;
    // A field missing from the list falls back to the value in `s`, so a session that returns only
    // some fields leaves the others unchanged.
    std::string value = Trim(FieldValue(f, item.field, ValueOf(s, item)));
    std::string caption = item.caption;
    // Drops the leading separator so that messages read well: " :  Statistical sampling interval"
    // becomes "Statistical sampling interval".
    caption.erase(0, caption.find_first_not_of(" :"));
    if (!item.bound) {
      // The discs are a drive letter, or the folder the picker chose.
      const bool folder = item.kind == K::Folder && !value.empty() && value[0] == '/';
      // "D" and "/media/disc" pass; "D:" has two characters and is refused, as is an empty entry.
      if (caption.find("CD-ROM") != std::string::npos && !folder &&
          (value.size() != 1 || !std::isalpha(static_cast<unsigned char>(value[0])))) {
        why = caption + " takes a drive letter";
        return false;
      }
      unbound[item.field] = value;
      continue;
    }
    const SettingsField* field = FindSettingsField(item.field);
    if (item.kind == K::Number || item.kind == K::Spin || item.kind == K::Fixed) {
      std::int32_t n = 0;
      // A decimal point or an exponent is refused whatever TextToInt32 makes of it, so neither
      // "12.0" nor "1e3" counts as a whole number.
      if (!TextToInt32(value, n) || value.find_first_of(".eE") != std::string::npos) {
        why = "\"" + caption + "\" needs a whole number, not \"" + value + "\"";
        return false;
      }
      // Typed sizes above their caps are stored at the cap.
      if (std::string(item.field) == "MaxMapSize" && n > 16000) n = 16000;
      if ((std::string(item.field) == "MaxDrapeWidth" || std::string(item.field) == "MaxDrapeHeight") &&
          n > 6000)
        n = 6000;
      value = IntToText(n);
    }
    std::string fieldWhy;
    // Writes into the copy and rejects what the field cannot hold. Lower limits are not tested
    // above, so they are left to this call.
    if (!SetSettingsFieldText(out, *field, value, fieldWhy)) {
      why = "\"" + caption + "\": " + fieldWhy;
      return false;
    }
  }
  // Reached only when every item has passed; the record and the unbound values change together.
  s = out;
  UnboundValues() = unbound;
  return true;
}

// Asks for a colour and returns it, or returns `current` with `ok` false when the dialog is
// cancelled or the result is not a number from 0 to 0xFFFFFF.
std::uint32_t PickColour(std::uint32_t current, bool& ok) {
  std::vector<DialogField> f = {{"Colour", IntToText(current)}};
  ok = RunDialog(kColourDialog, f);
  std::int32_t v = 0;
  if (!ok || !FieldInt32(f, "Colour", v) || v < 0 || v > 0xFFFFFF) {
    ok = false;
    return current;
  }
  return std::uint32_t(v);
}

// Buttons that pick datums, files, folders and colours act on the record at
// once (`base` is the record the dialog edits: the program's, or a restore
// set not yet taken); the others edit the dialog's fields.
void RunButton(const std::string& action, ProgramSettings& base, std::vector<DialogField>& f) {
  // `s` is the live record that the rest of the program reads, while `base` belongs to the dialog.
  ProgramSettings& s = Settings();
  // Stores a choice in both records. In `s` alone it would be overwritten by OK, which starts from
  // `base`; in `base` alone it would not take effect until OK. Cancelling the options dialog
  // afterwards does not take such a choice back.
  auto both = [&](auto member, auto value) {
    s.*member = value;
    base.*member = value;
  };
  std::string path;
  int filter = 1;
  // Folder buttons are matched by their built caption, before the fixed names below. They change
  // only the dialog's field, so Cancel drops the folder.
  for (const auto& item : kItems)
    if (item.kind == K::Folder && action == FolderButtonCaption(item)) {
      std::string folder = FieldValue(f, item.field);
      // A drive letter such as "D" is no path to start from, so the picker then opens in the home
      // folder.
      if (folder.empty() || folder[0] != '/') folder = HomeFolder();
      std::string caption = item.caption;
      if (!caption.empty() && caption.back() == ':') caption.pop_back();
      // Taken with the rest of the dialog on OK, like a typed value.
      if (PickFolder(caption, folder)) SetFieldValue(f, item.field, folder);
      RefreshLabels(base, f);
      return;
    }
  if (action == "Index") {
    if (OpenFileDialog("DEM index file", "DEM Index|*.DIX;*.DIN;ONC.DIR", path, filter))
      both(&ProgramSettings::DEMIndexFile, path);
  } else if (action == "Vector map projection") {
    // A cancelled size keeps the old projection and size.
    std::int32_t w = s.VectorMapWidth, h = s.VectorMapHeight;
    // The conditions run in order and stop at the first cancel, so nothing is stored until the
    // file and both numbers have been given.
    if (OpenFileDialog("Default vector map projection", "Projection|*.PRJ", path, filter) &&
        AskInt32(kPromptVectorMapWidth, w) && AskInt32(kPromptVectorMapHeight, h)) {
      both(&ProgramSettings::WorldProjectionFile, path);
      // The projection is already stored here. A size outside the limits is refused with a message
      // and the old size stays, but the new projection is kept.
      if (w >= 1 && w <= 16000 && h >= 1 && h <= 16000) {
        both(&ProgramSettings::VectorMapWidth, w);
        both(&ProgramSettings::VectorMapHeight, h);
      } else {
        ShowInfo("A vector map is from 1 to 16000 pixels on each side");
      }
    }
  } else if (action == "Geotrans EXE") {
    if (OpenFileDialog("Geotrans EXE", "Programs|*.EXE;*.exe|All files|*", path, filter))
      both(&ProgramSettings::GeotransPath, path);
  } else if (action == "DEM selection base map") {
    // Cancelling clears the base map.
    if (!OpenFileDialog("DEM selection base map", "DEM|*.DEM", path, filter)) path.clear();
    both(&ProgramSettings::DEMSelectionBaseMap, path);
  } else if (action == "Map data drive") {
    // The picker takes no record and works on the program's settings. The folders it may have
    // changed are copied to `base`, or OK would bring the old ones back.
    PickMapDataDrive();
    for (auto m : {&ProgramSettings::MapDataRoot, &ProgramSettings::DEMDirectory,
                   &ProgramSettings::ImageryDirectory, &ProgramSettings::LastDEMDirectory,
                   &ProgramSettings::NIMADataDirectory})
      base.*m = s.*m;
  } else if (action == "Primary Datum" || action == "Secondary Datum") {
    auto member = action == "Primary Datum" ? &ProgramSettings::PrimaryDatumCode
                                            : &ProgramSettings::SecondaryDatumCode;
    // Starts from the present code, so the picker can open on it; `code` is stored only when a
    // choice was made.
    std::string code = s.*member;
    if (PickDatumCode("Default local datum", code)) both(member, code);
  } else if (action == "Default size") {
    // Starts from the dialog's fields, not the record, so a second press shows the size entered
    // last. The range is checked later, in ApplyFields.
    std::int32_t w = 0, h = 0;
    FieldInt32(f, "DefaultMapWidth", w);
    FieldInt32(f, "DefaultMapHeight", h);
    // A cancelled box leaves both fields as they were.
    if (AskInt32(kPromptDefaultMapWidth, w) && AskInt32(kPromptDefaultMapHeight, h)) {
      SetFieldValue(f, "DefaultMapWidth", IntToText(w));
      SetFieldValue(f, "DefaultMapHeight", IntToText(h));
    }
  } else if (action == "Reflectance") {
    ReflectanceOptions();
    // A braced list in a range loop needs members of one type, so the fields of other types are
    // copied one by one after it. A field added to that dialog has to be copied here too.
    for (auto m : {&ProgramSettings::SunAzimuth, &ProgramSettings::SunElevation,
                   &ProgramSettings::VertExag})
      base.*m = s.*m;
    base.ReflectanceColours = s.ReflectanceColours;
    base.UnderwaterElevs = s.UnderwaterElevs;
    base.SeaLevelCheck = s.SeaLevelCheck;
    base.WaterColour = s.WaterColour;
  } else if (action == "Grid") {
    // The map's own "Grid Options" on the settings: what it changes is kept
    // (or undone by Cancel) with the rest of the dialog.
    tMapDraw noMap;
    if (GridOptions(noMap)) {
      for (auto m : {&ProgramSettings::UTMLabels, &ProgramSettings::LatLongLabels,
                     &ProgramSettings::ColourLegend, &ProgramSettings::SecondaryGrid,
                     &ProgramSettings::FullUTMLabels})
        base.*m = s.*m;
      base.MapGridKind = s.MapGridKind;
      base.SecondaryDatumCode = s.SecondaryDatumCode;
      base.GridColour = s.GridColour;
      base.SecondaryGridColour = s.SecondaryGridColour;
    }
  } else if (action == "Missing data" || action == "Overlay data") {
    auto member = action == "Missing data" ? &ProgramSettings::MissingColour
                                           : &ProgramSettings::OverlayColour;
    bool ok = false;
    std::uint32_t c = PickColour(s.*member, ok);
    if (ok) both(member, c);
  } else if (action == "Slope Algorithm") {
    std::vector<std::string> names;
    for (int i = 0; i < kSlopeMethodCount; ++i) names.push_back(SlopeAlgorithmName(i));
    // The list counts from 1 and the setting from 0: algorithm 2 is offered as entry 3, and entry
    // 3 is stored as 2.
    int index = s.SlopeAlgorithm + 1;
    if (PickFromList(kPromptSlopeAlgorithm, index, names)) both(&ProgramSettings::SlopeAlgorithm, std::uint8_t(index - 1));
  }
  // "NIMA Series", "USGS Series" and "Contour" set fields this program does
  // not read; they change nothing here.
  RefreshLabels(base, f);
}

}  // namespace

const std::vector<OptionItem>& OptionItems() { return kItems; }

// Takes text, not numbers, so that the label can show the dialog's fields as they stand: "800" and
// "600" give "800 by 600".
std::string DefaultSizeText(const std::string& width, const std::string& height) {
  return width + " by " + height;
}

// Gives "Data CD-ROM folder" for "Data CD-ROM:" and "RPF CD-ROM folder" for "RPF CD-ROM". The form
// uses it for the button's action and RunButton to recognise that action, so both must go through
// this function.
std::string FolderButtonCaption(const OptionItem& item) {
  std::string caption = item.caption;
  if (!caption.empty() && caption.back() == ':') caption.pop_back();
  return caption + " folder";
}

// Returns true after OK and false after Cancel. False does not mean that nothing changed: Save and
// the buttons that act at once may already have altered the settings.
bool OptionsDialog() {
  ProgramSettings base = Settings();
  std::vector<DialogField> f = FieldsFrom(base);
  while (true) {
    if (!RunDialog(kOptionsDialog, f)) return false;
    std::string action = FieldValue(f, options_field::Action);
    // Cleared before the next round, so that an action already handled is not run again if the
    // field comes back untouched.
    SetFieldValue(f, options_field::Action, "");
    if (action == "Restore") {
      // Shown at once, taken only on OK (or Save): Cancel undoes it.
      std::string tab = FieldValue(f, options_field::Tab);
      std::string set = FieldValue(f, options_field::Restore);
      base = RestoredSettings();
      // The rebuilt fields start on "Program" with set 0, so the page and the set read above are
      // put back afterwards. Other typed entries are replaced by the defaults, but controls
      // without a place in the record show their values for the run.
      f = FieldsFrom(base);
      SetFieldValue(f, options_field::Tab, tab);
      SetFieldValue(f, options_field::Restore, set);
      continue;
    }
    if (action == "Save") {
      // Saves what the dialog shows.
      ProgramSettings shown = base;
      std::string why;
      // On a bad entry nothing is saved, and the dialog returns with the typed text still in its
      // fields.
      if (!ApplyFields(f, shown, why)) {
        ShowInfo(why);
        continue;
      }
      // SaveSettings takes no record, so the shown values have to be in the program's settings
      // before it is called.
      Settings() = shown;
      SaveSettings();
      // Later rounds start from what was saved; a Cancel after this keeps the saved values.
      base = shown;
      continue;
    }
    if (!action.empty()) {
      RunButton(action, base, f);
      continue;
    }
    // An empty action is OK. The trial copy starts from `base`, so it includes a restore set shown
    // earlier and what the buttons stored.
    ProgramSettings edited = base;
    std::string why;
    if (!ApplyFields(f, edited, why)) {
      ShowInfo(why);  // the dialog stays open on the entry to mend
      continue;
    }
    const std::uint8_t oldMode = Settings().ProgramMode;
    bool save = false;
    // A changed menu mode needs a yes. With yes the settings are also saved at once; with no only
    // the mode goes back, and the other edits are still taken. Without a mode change, OK updates
    // the running program and does not save here.
    if (edited.ProgramMode != oldMode) {
      if (AskYesNo(kPromptConfirmModeSwitch))
        save = true;
      else
        edited.ProgramMode = oldMode;
    }
    Settings() = edited;
    if (save) SaveSettings();
    return true;
  }
}

}  // namespace tv
