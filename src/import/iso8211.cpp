/*
 * Parses an ISO 8211 module held in memory and finds values in it by subfield label. Both
 * constructors end in Parse, which reads the descriptive record at offset 0, builds the field
 * definitions and notes where the data records start. tRecordWalk continues from there with the
 * same ParseRecordHead, and Lookup matches each field it returns with its definition by tag. Field
 * references are offsets into the table's bytes_, and a walk keeps a reference to the table, so
 * the table must outlive both.
 */
#include "import/iso8211.h"

#include <cctype>

#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr char kFieldEnd = 0x1E;
constexpr char kUnitEnd = 0x1F;
constexpr std::size_t kLeaderSize = 24;
// More subfields than any SDTS module has; a bound for hostile formats.
constexpr std::size_t kMaxSubfields = 2000;

// Reads n characters as an unsigned decimal number. Blanks pass while the value is still 0, so "
// 120" gives 120 and an all-blank field gives 0, but "12  0" fails. The length is compared with
// what remains after `at`, so the test cannot wrap around.
bool Digits(const std::string& s, std::size_t at, std::size_t n, std::size_t& value) {
  if (at > s.size() || n > s.size() - at || n == 0) return false;
  value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[at + i];
    if (c == ' ' && value == 0) continue;  // some writers pad with blanks
    if (c < '0' || c > '9') return false;
    value = value * 10 + std::size_t(c - '0');
  }
  return true;
}

struct tLeader {
  std::size_t recordLength = 0, base = 0, sizeLength = 0, sizePosition = 0, sizeTag = 0;
  char id = ' ';
};

// The leader and directory of the record at `pos`; fields get absolute
// offsets. False with `why` on anything out of bounds.
bool ParseRecordHead(const std::string& s, std::size_t pos, tLeader& l,
                     std::vector<tSDTSFieldRef>& fields, std::string& why) {
  fields.clear();
  // `pos` must not exceed the size, or this subtraction wraps; callers pass 0 or a position
  // already tested.
  if (s.size() - pos < kLeaderSize) {
    why = "record leader cut short";
    return false;
  }
  std::size_t d1 = 0, d2 = 0, d3 = 0;
  if (!Digits(s, pos, 5, l.recordLength) || !Digits(s, pos + 12, 5, l.base) ||
      !Digits(s, pos + 20, 1, d1) || !Digits(s, pos + 21, 1, d2) || !Digits(s, pos + 23, 1, d3)) {
    why = "record leader damaged";
    return false;
  }
  l.sizeLength = d1;
  l.sizePosition = d2;
  l.sizeTag = d3;
  l.id = s[pos + 6];
  if (l.recordLength < kLeaderSize + 1 || l.recordLength > s.size() - pos) {
    why = "record length " + std::to_string(l.recordLength) + " beyond the module";
    return false;
  }
  if (l.base <= kLeaderSize || l.base > l.recordLength || l.sizeLength == 0 ||
      l.sizePosition == 0 || l.sizeTag == 0) {
    why = "record leader damaged";
    return false;
  }
  // The three sizes are nonzero here, so an entry has at least 3 bytes and the loop moves on. With
  // sizes of 4 for the tag, 3 for the length and 4 for the position, "CATD0250043" means tag CATD,
  // 25 bytes, starting 43 bytes after the base.
  const std::size_t entrySize = l.sizeTag + l.sizeLength + l.sizePosition;
  const std::size_t area = l.recordLength - l.base;
  // The last byte before the base closes the directory and belongs to no entry, hence the -1.
  for (std::size_t at = pos + kLeaderSize; at + entrySize <= pos + l.base - 1; at += entrySize) {
    tSDTSFieldRef f;
    f.tag = s.substr(at, l.sizeTag);
    std::size_t length = 0, position = 0;
    if (!Digits(s, at + l.sizeTag, l.sizeLength, length) ||
        !Digits(s, at + l.sizeTag + l.sizeLength, l.sizePosition, position) ||
        position > area || length > area - position) {
      why = "directory entry of " + f.tag + " damaged";
      return false;
    }
    f.offset = pos + l.base + position;
    f.length = length;
    if (f.length > 0 && s[f.offset + f.length - 1] == kFieldEnd) --f.length;
    fields.push_back(std::move(f));
  }
  return true;
}

// Keeps empty parts, so positions still correspond: "A!!B" gives three parts, and an empty text
// gives one empty part.
std::vector<std::string> SplitAt(const std::string& s, char c) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = s.find(c, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

bool ParseISO8211Formats(const std::string& textIn, std::vector<std::pair<char, int>>& items) {
  items.clear();
  std::string text;
  for (char c : textIn)
    if (c != '(' && c != ')' && c != ' ' && c != kFieldEnd) text += c;
  if (text.empty()) return false;
  for (const std::string& item : SplitAt(text, ',')) {
    std::size_t i = 0;
    std::size_t repeat = 0;
    while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])) && i < 4)
      repeat = repeat * 10 + std::size_t(item[i++] - '0');
    if (i >= item.size() || !std::isalpha(static_cast<unsigned char>(item[i]))) return false;
    if (repeat == 0) repeat = 1;
    char format = item[i++];
    long width = -1;
    if (i < item.size()) {
      width = 0;
      for (; i < item.size(); ++i) {
        // Testing the width before multiplying keeps it at 1000009 or less, which fits an int.
        if (!std::isdigit(static_cast<unsigned char>(item[i])) || width > 100000) return false;
        width = width * 10 + (item[i] - '0');
      }
    }
    if (format == 'b') {
      // Binary forms "bTW": type digit then width in bytes.
      if (width < 10 || width > 99) return false;
      // "b14" has type 1 and 4 bytes, so it becomes B with 32 bits. The type digit is not kept.
      width = (width % 10) * 8;
      format = 'B';
    }
    if (width == 0) return false;
    if (items.size() + repeat > kMaxSubfields) return false;
    for (std::size_t r = 0; r < repeat; ++r) items.emplace_back(format, int(width));
  }
  return true;
}

tSDTStable::tSDTStable(const std::string& fileName) : name_(fileName) {
  const long long size = FileSize(fileName);
  if (size < 0) {
    error_ = "Missing SDTS module: " + fileName;
    return;
  }
  // Checked before reading, so an oversized module is never loaded into memory.
  if (std::uint64_t(size) > kSDTSMaxModuleBytes) {
    error_ = "File too large: " + std::to_string(size / 1024) + "  kb    " + fileName;
    ShowInfo(error_);
    return;
  }
  if (!ReadWholeFile(fileName, bytes_)) {
    error_ = "Can't open: " + fileName;
    return;
  }
  Parse();
}

tSDTStable::tSDTStable(std::string bytes, const std::string& name)
    : name_(name), bytes_(std::move(bytes)) {
  if (bytes_.size() > kSDTSMaxModuleBytes) {
    bytes_.clear();
    error_ = "File too large: " + name;
    return;
  }
  Parse();
}

void tSDTStable::Parse() {
  tLeader l;
  std::vector<tSDTSFieldRef> entries;
  std::string why;
  if (!ParseRecordHead(bytes_, 0, l, entries, why)) {
    error_ = name_ + ": not an ISO 8211 module (" + why + ")";
    return;
  }
  // Data records begin right after the descriptive record.
  dataStart_ = l.recordLength;
  for (const tSDTSFieldRef& e : entries) {
    // The file control field and the record identifier describe no data.
    if (e.tag.empty() || !std::isupper(static_cast<unsigned char>(e.tag[0]))) continue;
    ParseFieldDescription(e.tag, bytes_.substr(e.offset, e.length));
  }
}

// The text has three parts: a heading, the labels separated by "!", and the formats. Labels and
// formats pair up by position, so "MODN!RCID!NAME" with "(A,I)" describes MODN and RCID only. A
// field without usable formats is still added, with no subfields.
bool tSDTStable::ParseFieldDescription(const std::string& tag, const std::string& text) {
  const std::vector<std::string> parts = SplitAt(text, kUnitEnd);
  tSDTSFieldDef def;
  def.tag = tag;
  if (parts.size() >= 3) {
    std::vector<std::string> labels = SplitAt(parts[1], '!');
    std::vector<std::pair<char, int>> formats;
    if (ParseISO8211Formats(parts[2], formats) && !parts[1].empty()) {
      for (std::size_t i = 0; i < labels.size() && i < formats.size(); ++i) {
        std::string label = labels[i];
        if (!label.empty() && label[0] == '*') label.erase(0, 1);
        def.subfields.push_back({Trim(label), formats[i].first, formats[i].second});
      }
      // Labels without formats cannot be walked: the field is described only
      // as far as both go.
    }
  }
  fields_.push_back(std::move(def));
  return true;
}

const tSDTSFieldDef* tSDTStable::FieldDef(const std::string& tag) const {
  for (const auto& f : fields_)
    if (f.tag == tag) return &f;
  return nullptr;
}

tSDTStable::tRecordWalk::tRecordWalk(const tSDTStable& table)
    : t_(table), pos_(table.dataStart_) {}

bool tSDTStable::tRecordWalk::Next(std::vector<tSDTSFieldRef>& fields) {
  const std::string& s = t_.bytes_;
  // An error is final: once error_ is set, further calls return false.
  if (!t_.Ok() || !error_.empty() || pos_ >= s.size()) return false;
  if (reusing_) {
    if (reusedAreaLength_ > s.size() - pos_) {
      error_ = "record cut short";
      return false;
    }
    // The stored offsets count from the start of a field area, so adding pos_ places them in this
    // record.
    fields = reused_;
    for (auto& f : fields) f.offset += pos_;
    pos_ += reusedAreaLength_;
    return true;
  }
  tLeader l;
  if (!ParseRecordHead(s, pos_, l, fields, error_)) return false;
  if (l.id == 'R') {
    // Later records are field areas only, laid out like this one.
    reusing_ = true;
    reusedAreaLength_ = l.recordLength - l.base;
    reused_ = fields;
    // Makes the offsets relative to the area. For a record at 1000 with base 60 and length 200, a
    // field at 1075 becomes 15; the next area starts at 1200, so its field lies at 1215.
    for (auto& f : reused_) f.offset -= pos_ + l.base;
  }
  pos_ += l.recordLength;
  return true;
}

bool tSDTStable::Lookup(const std::string& label, const std::string& prefix,
                        std::string& result) const {
  if (!Ok()) return false;
  tRecordWalk walk(*this);
  std::vector<tSDTSFieldRef> fields;
  while (walk.Next(fields)) {
    for (const tSDTSFieldRef& f : fields) {
      const tSDTSFieldDef* def = FieldDef(f.tag);
      if (!def) continue;
      std::size_t p = f.offset;
      const std::size_t end = f.offset + f.length;
      // Subfields before the wanted one must be stepped over too, since each one's start depends
      // on the lengths of those before it.
      for (const tSDTSSubfield& sf : def->subfields) {
        if (p >= end) break;
        std::string value;
        if (sf.format == 'B' && sf.width > 0) {
          // The width of B is in bits, so 16 takes 2 bytes; the limit keeps a value within its
          // field.
          const std::size_t n = std::min<std::size_t>(std::size_t(sf.width) / 8, end - p);
          value = bytes_.substr(p, n);
          p += n;
        } else if (sf.width > 0) {
          const std::size_t n = std::min<std::size_t>(std::size_t(sf.width), end - p);
          value = bytes_.substr(p, n);
          p += n;
        } else {
          std::size_t q = p;
          while (q < end && bytes_[q] != kUnitEnd && bytes_[q] != kFieldEnd) ++q;
          value = bytes_.substr(p, q - p);
          // Steps past the terminator, so the next subfield starts on its own first byte.
          p = q < end ? q + 1 : q;
        }
        if (!SameIgnoringCase(sf.label, label)) continue;
        if (!prefix.empty() && !SameIgnoringCase(value.substr(0, prefix.size()), prefix)) continue;
        result = value;
        return true;
      }
    }
  }
  return false;
}

}  // namespace tv
