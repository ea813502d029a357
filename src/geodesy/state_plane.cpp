/*
 * Reads the zone table into memory and lets the user choose one of its zones. PickStatePlaneZone
 * finds the file, loads it through LoadStatePlaneZones, shows the dialog and resolves the answer,
 * by key through FindStatePlaneZone or else by row number. Nothing is cached: each pick reads the
 * table again.
 */
#include "geodesy/state_plane.h"

#include <cstdio>

#include "geodesy/dbase_table.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

std::string StatePlaneTablePath() { return FindDataFile(kStatePlaneTableName); }

bool LoadStatePlaneZones(const std::string& path, std::vector<tStatePlaneZone>& zones,
                         std::string& why) {
  zones.clear();
  tDBaseTable table;
  if (!table.Load(path, why)) return false;
  // The order must match `values` in the row loop, which pairs the two by index. These five fields
  // are required; ZONE and NAME may be absent and then stay empty.
  const char* const names[] = {"SCALE", "LAT_0", "LONG_0", "FALSE_E", "FALSE_N"};
  int column[5];
  for (int i = 0; i < 5; ++i) {
    column[i] = table.FieldIndex(names[i]);
    if (column[i] < 0) {
      why = std::string("the table has no field ") + names[i];
      return false;
    }
  }
  const int zoneColumn = table.FieldIndex("ZONE"), nameColumn = table.FieldIndex("NAME");
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    // Deleted rows and rows with an unreadable number are passed over silently; only a table that
    // yields no zone at all is an error.
    if (table.Deleted(row)) continue;
    tStatePlaneZone z;
    double* values[] = {&z.scale, &z.lat0Deg, &z.long0Deg, &z.falseEasting, &z.falseNorthing};
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) ok = table.Real(row, std::size_t(column[i]), *values[i]);
    if (!ok) continue;
    if (zoneColumn >= 0) z.zone = table.Text(row, std::size_t(zoneColumn));
    if (nameColumn >= 0) z.name = table.Text(row, std::size_t(nameColumn));
    zones.push_back(z);
  }
  if (zones.empty()) {
    why = "the table holds no zones";
    return false;
  }
  return true;
}

bool FindStatePlaneZone(const std::vector<tStatePlaneZone>& zones, const std::string& key,
                        tStatePlaneZone& zone) {
  // Only the key is trimmed. The first zone in table order that matches by either field wins, and
  // `zone` is written only on a match.
  const std::string k = UpperCase(Trim(key));
  for (const tStatePlaneZone& z : zones) {
    if (UpperCase(z.zone) == k || UpperCase(z.name) == k) {
      zone = z;
      return true;
    }
  }
  return false;
}

bool PickStatePlaneZone(tStatePlaneZone& zone) {
  const std::string path = StatePlaneTablePath();
  std::vector<tStatePlaneZone> zones;
  std::string why;
  if (path.empty()) why = "the file is missing";
  // The path is tested again so that the loader is not run on an empty one and the reason set
  // above stands.
  if (path.empty() || !LoadStatePlaneZones(path, zones, why)) {
    ShowInfo(std::string("State-plane table ") + kStatePlaneTableName + " cannot be used: " + why);
    return false;
  }
  std::vector<DialogField> fields = {{"Table", path}, {"Row", "1"}, {"Zone", ""}};
  if (!RunDialog(kStatePlaneDialog, fields)) return false;
  const std::string key = FieldValue(fields, "Zone");
  // A typed zone outranks the row: if it matches nothing the pick fails and does not fall back to
  // the row.
  if (!Trim(key).empty()) return FindStatePlaneZone(zones, key, zone);
  std::int32_t row = 0;
  // Values below 1 are refused before the cast, which would turn a negative row into a huge
  // unsigned number.
  if (!TextToInt32(Trim(FieldValue(fields, "Row")), row) || row < 1 ||
      std::size_t(row) > zones.size())
    return false;
  zone = zones[std::size_t(row) - 1];
  return true;
}

void LogZoneValues(const tStatePlaneZone& zone) {
  char line[96];
  const std::pair<const char*, double> values[] = {{"SCALE", zone.scale},
                                                   {"LAT_0", zone.lat0Deg},
                                                   {"LONG_0", zone.long0Deg},
                                                   {"FALSE_E", zone.falseEasting},
                                                   {"FALSE_N", zone.falseNorthing}};
  LogLine("State plane zone " + zone.zone + " " + zone.name);
  for (const auto& [name, value] : values) {
    std::snprintf(line, sizeof line, "%s = %.12g", name, value);
    LogLine(line);
  }
}

}  // namespace tv
