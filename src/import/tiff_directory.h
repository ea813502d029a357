// The directories of a TIFF file (classic TIFF and BigTIFF, either byte
// order): the chain of image file directories is walked, the entries of the
// first full-resolution image are kept, and their values are read in the
// file's byte order. Every entry's values are checked to lie inside the
// mapped file before they are read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/mapped_file.h"

namespace tv {

// One directory entry: where its values lie in the file.
struct tTIFFEntry {
  std::uint16_t tag = 0, type = 0;
  std::uint64_t count = 0;
  std::uint64_t dataOffset = 0;  // absolute; inside the entry for small values
  bool inFile = false;           // the values lie wholly inside the file
};

class tTIFFDirectory {
public:
  // Reads the header and the directory chain of `file` (which must outlive
  // this object). With `listing`, the header's lines and one line per
  // entry of every directory are added to it. False, with `why`, for a
  // file that is not a TIFF or has no full-resolution image.
  bool Parse(const tMappedFile& file, const std::string& fileName,
             std::vector<std::string>* listing, std::string& why);

  bool BigEndian() const { return bigEndian_; }
  bool BigTIFF() const { return bigTIFF_; }

  std::uint16_t U16(std::uint64_t off) const;
  std::uint32_t U32(std::uint64_t off) const;
  std::uint64_t U64(std::uint64_t off) const;
  // An offset field: 4 bytes in classic TIFF, 8 in BigTIFF.
  std::uint64_t Offset(std::uint64_t off) const { return bigTIFF_ ? U64(off) : U32(off); }

  // The entry of `tag` of the kept image whose values lie in the file.
  const tTIFFEntry* Entry(std::uint16_t tag) const;
  // Up to `maxCount` values of an integer entry (none for other types).
  std::vector<std::uint64_t> Ints(std::uint16_t tag, std::size_t maxCount) const;
  // Up to `maxCount` values of a numeric entry as reals.
  std::vector<double> Reals(std::uint16_t tag, std::size_t maxCount) const;
  // An ASCII entry up to its first NUL; "" when absent.
  std::string Text(std::uint16_t tag) const;
  // The first value of an integer entry, or `fallback`.
  std::uint64_t Int(std::uint16_t tag, std::uint64_t fallback) const;

private:
  // The entries of the directory at `ifd` holding `count` entries.
  std::map<std::uint16_t, tTIFFEntry> ReadEntries(std::uint64_t ifd, std::uint64_t count,
                                                  std::vector<std::string>* listing) const;

  const tMappedFile* file_ = nullptr;
  bool bigEndian_ = false, bigTIFF_ = false;
  std::map<std::uint16_t, tTIFFEntry> entries_;  // of the full-resolution image
};

}  // namespace tv
