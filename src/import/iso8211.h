// A small ISO 8211 module reader for SDTS transfers: the data descriptive
// record (leader, directory, each field's subfield labels and formats) and
// the data records after it, including the records that reuse the leader
// and directory of the first ("R" leaders). Every offset, length and count
// is checked against the bytes actually present; a malformed module gives
// an error text, never a read outside its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Modules larger than this are not read.
constexpr std::size_t kSDTSMaxModuleBytes = 7500000;

struct tSDTSSubfield {
  std::string label;  // "*" removed, trimmed
  char format = 'A';  // A, I, R, S, C, B, ...
  int width = -1;     // characters, bits for B; -1 ends at a unit terminator
};

struct tSDTSFieldDef {
  std::string tag;
  std::vector<tSDTSSubfield> subfields;
};

// One field of one data record: its tag and where its bytes lie in the
// module (the field terminator excluded when present).
struct tSDTSFieldRef {
  std::string tag;
  std::size_t offset = 0, length = 0;
};

class tSDTStable {
public:
  // Reads and parses `fileName`. A module larger than kSDTSMaxModuleBytes
  // shows "File too large: " and holds no data.
  explicit tSDTStable(const std::string& fileName);
  // Parses bytes already in memory (tests, fuzzing).
  tSDTStable(std::string bytes, const std::string& name);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Name() const { return name_; }
  const std::string& Bytes() const { return bytes_; }
  const std::vector<tSDTSFieldDef>& Fields() const { return fields_; }

  // The value of the first occurrence of the labelled subfield in the data
  // records; with a prefix, the first whose value begins with it (ignoring
  // case). `result` is unchanged when nothing matches.
  bool Lookup(const std::string& label, const std::string& prefix, std::string& result) const;

  // Walks the data records in order: `next` fills the fields of the next
  // record and returns true, or false at the end of the module or on a
  // damaged record (then RecordError() says which).
  class tRecordWalk {
  public:
    explicit tRecordWalk(const tSDTStable& table);
    bool Next(std::vector<tSDTSFieldRef>& fields);
    const std::string& RecordError() const { return error_; }

  private:
    const tSDTStable& t_;
    std::size_t pos_;
    std::vector<tSDTSFieldRef> reused_;  // directory of an "R" leader, offsets relative
    std::size_t reusedAreaLength_ = 0;
    bool reusing_ = false;
    std::string error_;
  };

  const tSDTSFieldDef* FieldDef(const std::string& tag) const;

private:
  void Parse();
  bool ParseFieldDescription(const std::string& tag, const std::string& text);

  std::string name_;
  std::string bytes_;
  std::string error_;
  std::size_t dataStart_ = 0;
  std::vector<tSDTSFieldDef> fields_;
};

// Parses a format-control text such as "(A,I,3A,2I(5),B(16))" into
// (format, width) items, one per subfield; false when it is malformed.
bool ParseISO8211Formats(const std::string& text, std::vector<std::pair<char, int>>& items);

}  // namespace tv
