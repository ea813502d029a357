// Loading, repairing and saving the settings file.
#include "shell/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/atomic_file.h"
#include "shell/data_paths.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

using PS = ProgramSettings;

// A second copy of the drive letter in the record, outside the fields this
// program reads; kept equal to MapDataDrive when the paths are detected.
constexpr std::size_t kDriveCopyOffset = 2485;

}  // namespace

std::string SettingsFileName() { return ProgramFolder() + "KARTOVEX.DEF"; }

namespace {

enum class SettingsFileState { Absent, Used, Damaged };

// Fields whose stored bytes no writer of the record produces: a text whose
// length byte runs past its field or that holds control characters.
int GarbledTextFields(const std::array<std::uint8_t, kSettingsSize>& raw) {
  int garbled = 0;
  for (const auto& f : SettingsFields()) {
    if (!std::holds_alternative<std::string PS::*>(f.member)) continue;
    const std::uint8_t* p = raw.data() + f.offset;
    bool bad = p[0] > f.capacity;
    for (std::size_t i = 1; !bad && i <= std::min<std::size_t>(p[0], f.capacity); ++i)
      bad = p[i] < 0x20 || p[i] == 0x7F;
    garbled += bad;
  }
  return garbled;
}

// A record this damaged was not saved by any version of the program: a
// truncated copy, a file of another kind, random bytes. Fewer faults are the
// known slips of old versions, repaired quietly.
constexpr int kDamagedFieldCount = 3;

// Reads the settings file into `s` and repairs what it holds. Absent when
// there is no file; Damaged (with `damage` saying how) when it is not one
// record long or too many fields hold what no version saved. The notes say
// what was repaired, for the log of the caller that keeps one.
SettingsFileState ReadSettingsFile(ProgramSettings& s, std::vector<std::string>& notes,
                                   std::string& damage) {
  std::string name = SettingsFileName();
  const long long size = FileSize(name);
  if (size < 0) return SettingsFileState::Absent;
  std::string data;
  if (size != static_cast<long long>(kSettingsSize) || !ReadWholeFile(name, data) ||
      data.size() != kSettingsSize) {
    damage = IntToText(size) + " bytes long, not " + IntToText(kSettingsSize);
    return SettingsFileState::Damaged;
  }
  std::copy(data.begin(), data.end(), s.raw.begin());
  const int garbled = GarbledTextFields(s.raw);
  s.Decode();
  notes = RepairSettingsRanges(s);
  if (garbled + int(notes.size()) >= kDamagedFieldCount) {
    damage = IntToText(garbled + int(notes.size())) + " fields hold values no version saves";
    return SettingsFileState::Damaged;
  }
  std::string problem = MapDataRootProblem(s.MapDataRoot);
  if (!problem.empty()) {
    if (!s.MapDataRoot.empty())
      notes.push_back("MapDataRoot \"" + s.MapDataRoot + "\" " + problem + "; using " +
                      DefaultMapDataRoot());
    SetRootPaths(DefaultMapDataRoot());
  }
  return SettingsFileState::Used;
}

// Puts a damaged settings file aside as NAME.bad, writes the defaults in its
// place and says so once: the next start finds the repaired file.
void ReplaceDamagedSettings(const std::string& damage) {
  const std::string name = SettingsFileName();
  const std::string kept = name + ".bad";
  ResetSettings(true);
  std::string line = "Settings file " + name + " is damaged (" + damage + "): ";
  if (std::rename(name.c_str(), kept.c_str()) == 0)
    line += "kept as " + kept + ", ";
  else
    line += "it could not be kept aside (" + std::string(std::strerror(errno)) + "), ";
  const auto bytes = Settings().Encode();
  if (WriteFileAtomically(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    Settings().raw = bytes;
    line += "the defaults written in its place";
  } else {
    line += "the defaults used for this run";
  }
  LogLine(line);
  AddMessage(line);
}

}  // namespace

void ResetSettings(bool detectPaths) {
  ProgramSettings& s = Settings();
  ProgramSettings fresh = DefaultSettings();
  if (!detectPaths) {
    // Without detection the path fields keep their values.
    for (const auto& f : SettingsFields())
      if (auto* m = std::get_if<std::string PS::*>(&f.member); m && f.capacity == kPathCapacity)
        fresh.*(*m) = s.*(*m);
    fresh.MapDataDrive = s.MapDataDrive;
    fresh.raw[kDriveCopyOffset] = s.raw[kDriveCopyOffset];
    fresh.GeotransPath = "none";
    s = fresh;
    return;
  }
  s = fresh;
  // On Linux there are no drives to search: the tree lives under the map
  // data root, ~/MapData by default, created there without a question.
  SetRootPaths(DefaultMapDataRoot());
  s.raw[kDriveCopyOffset] = s.MapDataDrive;
  SetRunTimePaths();
}

SettingsLock::SettingsLock() {
  EnsureProgramFolder();
  fd_ = open((SettingsFileName() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

SettingsLock::~SettingsLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

void LoadSettings() {
  ProgramSettings& s = Settings();
  std::string name = SettingsFileName();
  std::vector<std::string> notes;
  std::string damage;
  const SettingsFileState state = ReadSettingsFile(s, notes, damage);
  if (state == SettingsFileState::Used) {
    for (const auto& n : notes) LogLine("Settings: " + n);
    if (!FileExists(s.WorldProjectionFile))
      s.WorldProjectionFile = ProgramFolder() + "worldmre.prj";
  } else if (state == SettingsFileState::Damaged) {
    ReplaceDamagedSettings(damage);
  } else {
    ResetSettings(true);
  }
  SetUpDataTree();
  Paths().moviesFolder = Paths().mapDataRoot + "MOVIES/";
  LogLine("Loaded DEM defaults");
  LogLine("  default map: " + IntToText(s.DefaultDisplay));
}

void LoadSettingsReadOnly() {
  ProgramSettings& s = Settings();
  std::vector<std::string> notes;
  std::string damage;
  // ResetSettings only sets fields and run-time paths; the tree is created
  // by SetUpDataTree, which the batch tool never calls. A damaged file is
  // the one thing it writes: put aside and replaced, once.
  const SettingsFileState state = ReadSettingsFile(s, notes, damage);
  if (state == SettingsFileState::Damaged) {
    SettingsLock lock;
    // Another run may have repaired it meanwhile.
    if (ReadSettingsFile(s, notes, damage) == SettingsFileState::Damaged)
      ReplaceDamagedSettings(damage);
  } else if (state == SettingsFileState::Absent) {
    ResetSettings(true);
  }
  SetRunTimePaths();
}

bool SaveSettings() {
  ProgramSettings& s = Settings();
  std::vector<std::string> tooLong;
  auto bytes = s.Encode(&tooLong);
  for (const auto& field : tooLong)
    LogLine("Settings: " + field + " is longer than " + IntToText(kPathCapacity) +
            " characters and was not stored");
  std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EnsureProgramFolder();
  if (!WriteFileAtomically(SettingsFileName(), data)) {
    // The user believes the options are kept; say plainly that they are not.
    std::string line = "Settings could not be saved to " + SettingsFileName();
    LogLine(line);
    AddMessage(line);
    return false;
  }
  s.raw = bytes;
  LogLine("Save defaults, now  default map: " + IntToText(s.DefaultDisplay));
  return true;
}

}  // namespace tv
