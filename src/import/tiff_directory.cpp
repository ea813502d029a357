#include "import/tiff_directory.h"

#include <algorithm>
#include <set>

#include "import/tiff_names.h"
#include "import/tiff_tags.h"
#include "shell/bytes.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// No file has more directories worth walking, nor a directory more entries
// than there are tags.
constexpr int kMaxIFDs = 1024;
constexpr std::uint64_t kMaxEntriesPerIFD = 65536;

// The sizes in a directory: its entry count, one entry, the offset of the
// next directory, and where an entry's value (or offset) starts in it.
struct tDirectoryLayout {
  std::uint64_t countBytes, entryBytes, offsetBytes, valueAt;
};
constexpr tDirectoryLayout kClassicLayout{2, 12, 4, 8}, kBigTIFFLayout{8, 20, 8, 12};
// An entry: the tag, then the field type, then the count.
constexpr std::uint64_t kEntryTypeAt = 2, kEntryCountAt = 4;
// Where the header keeps the first directory's offset.
constexpr std::uint64_t kClassicFirstIFDAt = 4, kBigTIFFFirstIFDAt = 8;
// BigTIFF's header: the offset size, then a zero word.
constexpr std::uint64_t kBigTIFFOffsetSizeAt = 4, kBigTIFFReservedAt = 6, kBigTIFFHeaderBytes = 16;
constexpr std::uint64_t kVersionAt = 2, kClassicHeaderBytes = 8;

}  // namespace

std::uint16_t tTIFFDirectory::U16(std::uint64_t off) const {
  const std::uint8_t* p = file_->Data() + off;
  return bigEndian_ ? bytes::U16BE(p) : bytes::U16LE(p);
}

std::uint32_t tTIFFDirectory::U32(std::uint64_t off) const {
  const std::uint8_t* p = file_->Data() + off;
  return bigEndian_ ? bytes::U32BE(p) : bytes::U32LE(p);
}

std::uint64_t tTIFFDirectory::U64(std::uint64_t off) const {
  const std::uint64_t a = U32(off), b = U32(off + 4);
  return bigEndian_ ? (a << 32) | b : (b << 32) | a;
}

const tTIFFEntry* tTIFFDirectory::Entry(std::uint16_t tag) const {
  auto it = entries_.find(tag);
  return it == entries_.end() || !it->second.inFile ? nullptr : &it->second;
}

std::vector<std::uint64_t> tTIFFDirectory::Ints(std::uint16_t tag, std::size_t maxCount) const {
  std::vector<std::uint64_t> v;
  const tTIFFEntry* e = Entry(tag);
  if (!e) return v;
  const std::size_t n = std::min<std::size_t>(e->count, maxCount);
  v.reserve(n);
  const std::uint8_t* p = file_->Data() + e->dataOffset;
  for (std::size_t i = 0; i < n; ++i) {
    switch (e->type) {
      case kTypeByte: case kTypeUndefined: v.push_back(p[i]); break;
      case kTypeShort: v.push_back(U16(e->dataOffset + 2 * i)); break;
      case kTypeLong: case kTypeIFD: v.push_back(U32(e->dataOffset + 4 * i)); break;
      case kTypeLong8: case kTypeSLong8: case kTypeIFD8: v.push_back(U64(e->dataOffset + 8 * i)); break;
      default: return {};
    }
  }
  return v;
}

std::uint64_t tTIFFDirectory::Int(std::uint16_t tag, std::uint64_t fallback) const {
  const std::vector<std::uint64_t> v = Ints(tag, 1);
  return v.empty() ? fallback : v[0];
}

std::vector<double> tTIFFDirectory::Reals(std::uint16_t tag, std::size_t maxCount) const {
  std::vector<double> v;
  const tTIFFEntry* e = Entry(tag);
  if (!e) return v;
  const std::size_t n = std::min<std::size_t>(e->count, maxCount);
  const std::uint8_t* p = file_->Data() + e->dataOffset;
  for (std::size_t i = 0; i < n; ++i) {
    switch (e->type) {
      case kTypeDouble: v.push_back(bigEndian_ ? bytes::F64BE(p + 8 * i) : bytes::F64LE(p + 8 * i)); break;
      case kTypeFloat: v.push_back(bigEndian_ ? bytes::F32BE(p + 4 * i) : bytes::F32LE(p + 4 * i)); break;
      case kTypeRational: {
        const double num = U32(e->dataOffset + 8 * i), den = U32(e->dataOffset + 8 * i + 4);
        v.push_back(den != 0 ? num / den : 0);
        break;
      }
      case kTypeByte: v.push_back(p[i]); break;
      case kTypeShort: v.push_back(U16(e->dataOffset + 2 * i)); break;
      case kTypeSShort: v.push_back(std::int16_t(U16(e->dataOffset + 2 * i))); break;
      case kTypeLong: v.push_back(U32(e->dataOffset + 4 * i)); break;
      case kTypeSLong: v.push_back(std::int32_t(U32(e->dataOffset + 4 * i))); break;
      default: return {};
    }
  }
  return v;
}

std::string tTIFFDirectory::Text(std::uint16_t tag) const {
  const tTIFFEntry* e = Entry(tag);
  if (!e || e->type != kTypeASCII) return "";
  std::string s(reinterpret_cast<const char*>(file_->Data() + e->dataOffset), std::size_t(e->count));
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

std::map<std::uint16_t, tTIFFEntry> tTIFFDirectory::ReadEntries(
    std::uint64_t ifd, std::uint64_t count, std::vector<std::string>* listing) const {
  const tDirectoryLayout& layout = bigTIFF_ ? kBigTIFFLayout : kClassicLayout;
  const std::uint64_t offsetBytes = layout.offsetBytes;
  std::map<std::uint16_t, tTIFFEntry> entries;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = ifd + layout.countBytes + layout.entryBytes * i;
    const std::uint64_t valueAt = at + layout.valueAt;
    tTIFFEntry e;
    e.tag = U16(at);
    e.type = U16(at + kEntryTypeAt);
    e.count = bigTIFF_ ? U64(at + kEntryCountAt) : U32(at + kEntryCountAt);
    // A count beyond the file's size cannot be in it (and would overflow
    // the byte count below).
    const std::size_t typeSize = FieldTypeSize(e.type);
    const bool plausible = e.count <= file_->Size();
    const std::uint64_t bytesNeeded = plausible ? e.count * typeSize : 0;
    e.dataOffset = bytesNeeded <= offsetBytes ? valueAt : Offset(valueAt);
    e.inFile = plausible && typeSize > 0 && file_->Holds(e.dataOffset, bytesNeeded);
    if (listing) {
      // The listing shows a small value as the entry holds it, else its
      // offset.
      std::uint64_t shown = Offset(valueAt);
      if (bytesNeeded <= offsetBytes && e.type == kTypeShort) shown = U16(valueAt);
      if (bytesNeeded <= offsetBytes && e.type == kTypeLong) shown = U32(valueAt);
      if (bytesNeeded <= offsetBytes && (e.type == kTypeByte || e.type == kTypeASCII))
        shown = file_->Data()[valueAt];
      listing->push_back(IntToText(e.tag, 8) + FieldTypeListingName(e.type) +
                         IntToText((long long)e.count, 8) + IntToText((long long)shown, 12) + "  " +
                         TagName(e.tag) + (e.inFile ? "" : "  (beyond the end of the file)"));
    }
    entries[e.tag] = e;
  }
  return entries;
}

bool tTIFFDirectory::Parse(const tMappedFile& file, const std::string& fileName,
                           std::vector<std::string>* listing, std::string& why) {
  file_ = &file;
  entries_.clear();
  const std::size_t size = file.Size();
  const std::uint8_t* d = file.Data();
  if (size < kClassicHeaderBytes || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M')))
    return why = "not a TIFF file (no byte order mark)", false;
  bigEndian_ = d[0] == 'M';
  if (listing) {
    listing->push_back(fileName + (bigEndian_ ? " Big Endian" : " Little Endian"));
    listing->push_back("");
    listing->push_back("Tag no/TiffTypeName/LengthIm/Offset/TiffTagName");
    listing->push_back("");
  }
  const int version = U16(kVersionAt);
  if (version != kClassicTIFFVersion && version != kBigTIFFVersion)
    return why = "not a TIFF file (version " + IntToText(version) + ")", false;
  bigTIFF_ = version == kBigTIFFVersion;
  // BigTIFF: the offset size (8) and a zero word, then an 8-byte offset;
  // directories count their entries in 8 bytes, and entries take 20.
  if (bigTIFF_ && (size < kBigTIFFHeaderBytes || U16(kBigTIFFOffsetSizeAt) != kBigTIFFOffsetBytes ||
                   U16(kBigTIFFReservedAt) != 0))
    return why = "a BigTIFF header with an offset size other than 8 bytes", false;
  if (bigTIFF_ && listing) listing->push_back("BigTIFF");
  const tDirectoryLayout& layout = bigTIFF_ ? kBigTIFFLayout : kClassicLayout;
  const std::uint64_t countBytes = layout.countBytes, entryBytes = layout.entryBytes,
                      offsetBytes = layout.offsetBytes;

  // The IFD chain; the first full-resolution image is the DEM, later
  // directories (overviews, masks) are only listed.
  std::set<std::uint64_t> seen;
  std::uint64_t ifd = bigTIFF_ ? U64(kBigTIFFFirstIFDAt) : U32(kClassicFirstIFDAt);
  bool haveImage = false;
  for (int n = 0; ifd != 0 && n < kMaxIFDs; ++n) {
    if (!seen.insert(ifd).second) {
      if (listing) listing->push_back("IFD chain loops back to offset " + IntToText((long long)ifd));
      break;
    }
    // A directory that does not fit the file ends the chain; it is an
    // error only before the image is found.
    const bool countFits = file.Holds(ifd, countBytes);
    const std::uint64_t count = !countFits ? 0 : bigTIFF_ ? U64(ifd) : U16(ifd);
    if (!countFits || count > kMaxEntriesPerIFD ||
        !file.Holds(ifd + countBytes, count * entryBytes + offsetBytes)) {
      if (haveImage) break;
      return why = "image directory beyond the end of the file", false;
    }
    // Once the image is found, later directories are read only to be
    // listed.
    if (!haveImage || listing) {
      std::map<std::uint16_t, tTIFFEntry> entries = ReadEntries(ifd, count, listing);
      std::uint64_t subfile = 0;
      if (auto it = entries.find(kNewSubfileType); it != entries.end() && it->second.inFile)
        subfile = U32(it->second.dataOffset) & (it->second.type == kTypeShort ? 0xFFFFu : 0xFFFFFFFFu);
      if (!haveImage && (subfile & kSubfileReducedImage) == 0) {
        entries_ = std::move(entries);
        haveImage = true;
      }
    }
    ifd = Offset(ifd + countBytes + entryBytes * count);
  }
  if (listing) listing->push_back("GEOTIFF Header traversed");
  if (!haveImage) return why = "no full-resolution image in the file", false;
  // The georeferencing tags' values come last in many writers' files: a file
  // cut short loses them first, and read without them it would look like an
  // image with no place on the ground.
  for (std::uint16_t tag : {kModelPixelScale, kModelTiePoint, kModelTransformation, kGeoKeyDirectory,
                            kGeoDoubleParams, kGeoAsciiParams}) {
    auto it = entries_.find(tag);
    if (it != entries_.end() && !it->second.inFile)
      return why = "the values of " + TagName(tag) + " lie beyond the end of the file (is it cut short?)", false;
  }
  return true;
}

}  // namespace tv
