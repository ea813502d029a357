// The directory list of a DTED disc ("ONC.DIR") turned into a DEM index.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "import/dted_reader.h"
#include "shell/atomic_file.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

// Disc lists are written in upper case while the files on a mounted disc
// may not be; the name on disk is used when one differs only in case.
std::string OnDisk(const std::string& folder, const std::string& name) {
  // The error_code overloads keep an unreadable or missing folder from throwing; the loop below
  // then ends and the name comes back as it was given.
  std::error_code ec;
  if (fs::exists(folder + name, ec)) return folder + name;
  const std::string wanted = UpperCase(name);
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (UpperCase(entry) == wanted) return folder + entry;
  }
  return folder + name;
}

// Reads up to n characters from pos as a number: "W122" from 1 for 3 gives 122. A line too short,
// or text that does not convert, gives 0 and no error.
int IntOf(const std::string& s, std::size_t pos, std::size_t n) {
  std::int32_t v = 0;
  if (pos >= s.size() || !TextToInt32(s.substr(pos, n), v)) return 0;
  return v;
}

}  // namespace

// An E or W line sets the folder and longitude for the N or S lines after it, so the order of the
// list matters. "W122" followed by "N37.DT1" gives an index line with 37, -122, 38, -121 and the
// file's path. Lines starting with another letter are skipped.
tDTEDDiscIndex BuildDTEDDiscIndex(const std::vector<std::string>& listLines,
                                  const std::string& dataFolder) {
  tDTEDDiscIndex index;
  std::string folder;  // the current longitude folder, with its '/'
  int longitude = 0;
  bool any = false;
  for (const std::string& raw : listLines) {
    std::string line;
    for (char c : raw)
      if (c != ' ' && c != '\r' && c != '\n' && c != '\t') line += c;
    if (line.empty()) continue;
    const char kind = char(std::toupper(static_cast<unsigned char>(line[0])));
    if (kind == 'E' || kind == 'W') {
      // OnDisk returns the name with dataFolder in front; that part is cut off here because it is
      // added again for each cell file.
      folder = OnDisk(dataFolder, line).substr(dataFolder.size()) + "/";
      longitude = IntOf(line, 1, 3);
      if (kind == 'W') longitude = -longitude;
    } else if (kind == 'N' || kind == 'S') {
      int latitude = IntOf(line, 1, 2);
      if (kind == 'S') latitude = -latitude;
      const std::string file = OnDisk(dataFolder + folder, line);
      index.lines.push_back(IntToText(latitude, 8) + IntToText(longitude, 10) +
                            IntToText(latitude + 1, 9) + IntToText(longitude + 1, 10) + "   " +
                            file);
      // The first cell seeds the bounds, so the struct's initial values take no part in the
      // minimum and maximum.
      if (!any) {
        index.minLat = latitude;
        index.minLong = longitude;
        index.maxLat = latitude + 1;
        index.maxLong = longitude + 1;
        any = true;
      }
      index.minLat = std::min(index.minLat, latitude);
      index.minLong = std::min(index.minLong, longitude);
      index.maxLat = std::max(index.maxLat, latitude + 1);
      index.maxLong = std::max(index.maxLong, longitude + 1);
    }
  }
  return index;
}

// For "/cd/ONC/ONC.DIR" the list's folder is "/cd/ONC/", its parent "/cd/" and the result
// "/cd/DTED/". A bare file name gives "DTED/".
std::string DTEDDataFolderOfList(const std::string& listFile) {
  std::string dir = SplitPathKeepCase(listFile).dir;  // ends with '/'
  if (!dir.empty()) dir.pop_back();
  const std::size_t slash = dir.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
  return parent + "DTED/";
}

std::string ConvertDTEDDiscList(const std::string& listFile) {
  std::string text;
  if (!ReadWholeFile(listFile, text)) {
    ShowInfo("Cannot read " + listFile);
    return "";
  }
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    // A CR LF pair yields an extra empty line, which BuildDTEDDiscIndex skips.
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);

  // The list sits in its own folder of the disc (ONC/ONC.DIR); the cells
  // lie in the "DTED" folder beside that folder.
  const tDTEDDiscIndex index = BuildDTEDDiscIndex(lines, DTEDDataFolderOfList(listFile));
  std::string out;
  for (const std::string& l : index.lines) out += l + "\n";
  // The name is fixed, so each conversion replaces the index written by the one before.
  const std::string target = TempFolder() + "DTED.DIN";
  if (!WriteFileAtomically(target, out)) {
    ShowInfo("Cannot write " + target);
    return "";
  }
  LogLine("DTED disc list " + listFile + " indexed in " + target);
  return target;
}

// An empty result means the conversion failed and the user was already told, so a caller must test
// for it before opening.
std::string DEMIndexFileFor(const std::string& indexPath) {
  if (SplitPath(indexPath).ext == ".DIR") return ConvertDTEDDiscList(indexPath);
  return indexPath;
}

}  // namespace tv
