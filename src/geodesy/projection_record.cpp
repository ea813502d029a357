// The 415-byte projection record, field by field, and its files.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "geodesy/map_projection.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"

namespace tv {
namespace {

// The field offsets.
enum : std::size_t {
  // The fields are packed without padding (R starts at byte 1), so they go through the byte
  // helpers and are not read by casting. The offsets leave gaps, such as bytes 97 to 112 between
  // the grid steps and phi0; those bytes have no named field and live only in `raw`.
  kOffType = 0, kOffR = 1, kOffNWX = 17, kOffNWY = 25, kOffSinPhi0 = 33, kOffCosPhi0 = 41,
  kOffMinLat = 49, kOffMinLong = 57, kOffMaxLat = 65, kOffMaxLong = 73, kOffGridSize = 81,
  kOffGridSteps = 89, kOffPhi0 = 113, kOffLambda0 = 121, kOff131 = 131, kOffHalfWidth = 133,
  kOffHalfHeight = 135, kOffHalfHeightCopy = 137, kOffGridStyle = 142, kOffName = 143,
  kOffNWLat = 174, kOffNWLong = 182, kOffA = 190, kOffE2 = 198, kOffE = 206, kOffPhi1 = 214,
  kOffPhi2 = 222, kOffN = 230, kOffC = 238, kOffRho0 = 246, kOffEllipsoid = 254,
  kOffOutline = 255, kOffTextPoints = 335,
};

// Ties a file offset to a record member. Encoding and decoding both walk the same table, so a row
// added to it is written and read back alike, and the two directions cannot drift apart.
struct RealField {
  std::size_t offset;
  double tProjectionRecord::*field;
};
const RealField kReals[] = {
    {kOffR, &tProjectionRecord::R},           {kOffNWX, &tProjectionRecord::nwX},
    {kOffNWY, &tProjectionRecord::nwY},       {kOffSinPhi0, &tProjectionRecord::sinPhi0},
    {kOffCosPhi0, &tProjectionRecord::cosPhi0}, {kOffMinLat, &tProjectionRecord::minLat},
    {kOffMinLong, &tProjectionRecord::minLong}, {kOffMaxLat, &tProjectionRecord::maxLat},
    {kOffMaxLong, &tProjectionRecord::maxLong}, {kOffGridSize, &tProjectionRecord::gridSize},
    {kOffGridSteps, &tProjectionRecord::gridSteps}, {kOffPhi0, &tProjectionRecord::phi0},
    {kOffLambda0, &tProjectionRecord::lambda0}, {kOffNWLat, &tProjectionRecord::nwLat},
    {kOffNWLong, &tProjectionRecord::nwLong}, {kOffA, &tProjectionRecord::a},
    {kOffE2, &tProjectionRecord::e2},         {kOffE, &tProjectionRecord::e},
    {kOffPhi1, &tProjectionRecord::phi1},     {kOffPhi2, &tProjectionRecord::phi2},
    {kOffN, &tProjectionRecord::n},           {kOffC, &tProjectionRecord::C},
    {kOffRho0, &tProjectionRecord::rho0},
};

struct IntField {
  std::size_t offset;
  std::int16_t tProjectionRecord::*field;
};
const IntField kInts[] = {
    {kOff131, &tProjectionRecord::value131},
    {kOffHalfWidth, &tProjectionRecord::halfWidth},
    {kOffHalfHeight, &tProjectionRecord::halfHeight},
    {kOffHalfHeightCopy, &tProjectionRecord::halfHeightCopy},
};

// `capacity` counts characters without the length byte that comes first at `offset`; `what` names
// the field in the refusal message.
struct StringField {
  std::size_t offset, capacity;
  std::string tProjectionRecord::*field;
  const char* what;
};
const StringField kStrings[] = {
    {kOffName, kProjectionNameCapacity, &tProjectionRecord::name, "projection name"},
    {kOffOutline, kProjectionFileNameCapacity, &tProjectionRecord::outlineFile, "outline file name"},
    {kOffTextPoints, kProjectionFileNameCapacity, &tProjectionRecord::textPointsFile,
     "text-points file name"},
};

// A stored name that no longer exists as stored is looked for, by its name
// and extension, in the program's folders; a found file is stored with its
// full path unless that path would not fit.
void FindMovedFile(std::string& stored) {
  if (stored.empty() || FileExists(stored)) return;
  // Either separator ends the folder part, so "C:\maps\coast.txt" and "maps/coast.txt" both give
  // "coast.txt". A name without a separator is searched for whole.
  const std::size_t slash = stored.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
  const std::string found = FindDataFile(name);
  if (!found.empty() && found.size() <= kProjectionFileNameCapacity) stored = found;
}

}  // namespace

// Starts from the raw bytes and lays the fields over them, so bytes that no field covers go back
// out as they were read. The copy must stay first, or it would overwrite the new values with old
// ones.
void EncodeProjectionRecord(const tProjectionRecord& r, std::uint8_t* out) {
  std::copy(r.raw.begin(), r.raw.end(), out);
  bytes::PutU8(out + kOffType, r.type);
  for (const RealField& f : kReals) bytes::PutF64LE(out + f.offset, r.*f.field);
  for (const IntField& f : kInts) bytes::PutI16LE(out + f.offset, r.*f.field);
  bytes::PutU8(out + kOffGridStyle, r.gridStyle);
  bytes::PutU8(out + kOffEllipsoid, r.ellipsoid);
  for (const StringField& f : kStrings) bytes::PutCountedString(out + f.offset, f.capacity, r.*f.field);
}

// Fills a local record and assigns it to `out` only at the end, so a refusal leaves the caller's
// record untouched and sets `why`. `in` must hold kProjectionRecordSize bytes.
bool DecodeProjectionRecord(const std::uint8_t* in, tProjectionRecord& out, std::string& why) {
  tProjectionRecord r;
  std::copy(in, in + kProjectionRecordSize, r.raw.begin());
  r.type = bytes::U8(in + kOffType);
  if (r.type >= kProjectionTypeCount) {
    why = "projection type " + std::to_string(r.type) + " is not one of the 21";
    return false;
  }
  r.ellipsoid = bytes::U8(in + kOffEllipsoid);
  if (r.ellipsoid >= kEllipsoidChoiceCount) {
    why = "ellipsoid " + std::to_string(r.ellipsoid) + " is not one of the 8";
    return false;
  }
  for (const StringField& f : kStrings) {
    // The first byte of a stored string is its length. It is tested before the string is read,
    // because a larger count would run into the neighbouring fields; a count equal to the capacity
    // still passes.
    if (in[f.offset] > f.capacity) {
      why = std::string("the ") + f.what + " is longer than its " + std::to_string(f.capacity) +
            " characters";
      return false;
    }
    r.*f.field = bytes::CountedString(in + f.offset, f.capacity);
  }
  for (const RealField& f : kReals) r.*f.field = bytes::F64LE(in + f.offset);
  for (const IntField& f : kInts) r.*f.field = bytes::I16LE(in + f.offset);
  r.gridStyle = bytes::U8(in + kOffGridStyle);
  out = r;
  return true;
}

// The record is encoded in memory first, and Commit is reached only after the file opened and the
// whole buffer was written. A failure at any of the three steps gives false.
bool tMapProjection::SaveToFile(const std::string& path) const {
  std::uint8_t buf[kProjectionRecordSize];
  EncodeProjectionRecord(rec, buf);
  AtomicFile f(path);
  return f.IsOpen() && f.Write(buf, sizeof buf) && f.Commit();
}

bool tMapProjection::LoadFromFile(const std::string& path) {
  LogLine("read projection " + path, true);
  loadError_.clear();
  if (!FileExists(path)) {
    loadError_ = "the file does not exist";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> data(kProjectionRecordSize);
  in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
  std::string why;
  // Only the first 415 bytes are asked for, so a longer file is accepted and its tail ignored.
  if (!in || in.gcount() != std::streamsize(kProjectionRecordSize)) {
    why = "the file holds fewer than 415 bytes";
  } else {
    tProjectionRecord r;
    if (DecodeProjectionRecord(data.data(), r, why)) {
      // The size comes from the current record and must be taken before `rec` is replaced: the
      // loaded projection is set up for the present map size, not for the one stored in the file.
      const int width = rec.halfWidth * 2, height = rec.halfHeight * 2;
      rec = r;
      SetUp(width, height);
      // Changes the names in memory only; the file on disk keeps its old ones until the record is
      // saved.
      FindMovedFile(rec.outlineFile);
      FindMovedFile(rec.textPointsFile);
      return true;
    }
  }
  LogLine("Projection file refused: " + why);
  loadError_ = why;
  return false;
}

}  // namespace tv
