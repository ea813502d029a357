/*
 * Loads a dBASE table whole into memory and answers cell queries from that copy. Load checks the
 * file size and reads the bytes, then passes them to Parse, which validates the header, the field
 * descriptors and the row count before it stores the new table. The accessors find a cell as
 * header length + row * row length + field offset, so their bounds checks against the row and
 * field counts are enough only because Parse has proved that those rows lie inside the data.
 */
#include "geodesy/dbase_table.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {
namespace {

constexpr std::size_t kHeaderSize = 32, kDescriptorSize = 32;
// A table of the picker's kind is a few kilobytes; anything this large is
// not one.
constexpr long long kMaxFileSize = 64LL << 20;

}  // namespace

bool tDBaseTable::Load(const std::string& path, std::string& why) {
  const long long size = FileSize(path);
  if (size < 0) {
    why = "the file does not exist";
    return false;
  }
  if (size > kMaxFileSize) {
    why = "the file is too large for a dBASE table";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size))) {
    why = "the file cannot be read";
    return false;
  }
  return Parse(data.data(), data.size(), why);
}

bool tDBaseTable::Parse(const std::uint8_t* data, std::size_t size, std::string& why) {
  // With no rows and no fields the accessors refuse every index, so a parse that fails below
  // leaves an empty table, not a mix of old and new.
  fields_.clear();
  rows_ = 0;
  if (size < kHeaderSize + 1) {
    why = "the file is shorter than a dBASE header";
    return false;
  }
  const std::uint32_t count = bytes::U32LE(data + 4);
  const std::size_t headerLength = bytes::U16LE(data + 8);
  const std::size_t recordLength = bytes::U16LE(data + 10);
  if (headerLength < kHeaderSize + 1 || headerLength > size) {
    why = "the header length does not fit the file";
    return false;
  }
  // The smallest row is the deletion flag and one byte of field.
  if (recordLength < 2) {
    why = "the row length is too small";
    return false;
  }
  std::vector<tDBaseField> fields;
  std::size_t offset = 1;  // after the deletion flag
  for (std::size_t p = kHeaderSize; p < headerLength && data[p] != 0x0D; p += kDescriptorSize) {
    if (p + kDescriptorSize > headerLength) {
      why = "a field descriptor runs past the header";
      return false;
    }
    tDBaseField f;
    const char* name = reinterpret_cast<const char*>(data + p);
    // A name that fills all 11 bytes has no terminator, so the length is bounded here.
    std::size_t n = 0;
    while (n < 11 && name[n] != '\0') ++n;
    f.name = std::string(name, n);
    f.type = char(data[p + 11]);
    f.length = data[p + 16];
    f.offset = offset;
    // In a row of 11 bytes a first field of length 10 fits (1 + 10 = 11) and one of length 11 does
    // not.
    if (f.length == 0 || offset + f.length > recordLength) {
      why = "field " + f.name + " does not fit the row";
      return false;
    }
    offset += f.length;
    fields.push_back(f);
  }
  if (fields.empty()) {
    why = "the table has no fields";
    return false;
  }
  // Dividing avoids an overflowing product. With 100 bytes, a header of 65 and rows of 10, three
  // rows fit and a count of 4 fails; spare bytes after the last row are accepted and dropped.
  if (count > (size - headerLength) / recordLength) {
    why = "the file holds fewer rows than its header says";
    return false;
  }
  data_.assign(data, data + headerLength + std::size_t(count) * recordLength);
  fields_ = std::move(fields);
  headerLength_ = headerLength;
  recordLength_ = recordLength;
  rows_ = count;
  return true;
}

int tDBaseTable::FieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (UpperCase(fields_[i].name) == UpperCase(name)) return int(i);
  return -1;
}

bool tDBaseTable::Deleted(std::size_t row) const {
  // A row past the end counts as deleted, so callers that skip deleted rows skip it too.
  return row >= rows_ || data_[headerLength_ + row * recordLength_] == '*';
}

std::string tDBaseTable::Text(std::size_t row, std::size_t field) const {
  if (row >= rows_ || field >= fields_.size()) return "";
  const tDBaseField& f = fields_[field];
  const char* p = reinterpret_cast<const char*>(data_.data() + headerLength_ + row * recordLength_ + f.offset);
  return Trim(std::string(p, f.length));
}

bool tDBaseTable::Real(std::size_t row, std::size_t field, double& value) const {
  const std::string t = Text(row, field);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  // The whole text must be a finite number: "12.5" passes, "12.5x" does not. The output may have
  // been written even when the result is false.
  return *end == '\0' && std::isfinite(value);
}

}  // namespace tv
