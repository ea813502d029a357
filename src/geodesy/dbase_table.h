// A read-only dBASE (III and later) table: the header, the field
// descriptors and the fixed-length rows, every offset checked against the
// file's size before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct tDBaseField {
  std::string name;  // upper case as stored
  char type = 'C';
  std::size_t offset = 0;  // within a row, after the deletion flag
  std::size_t length = 0;
};

class tDBaseTable {
public:
  // False with a reason for a file that is not a whole dBASE table.
  bool Load(const std::string& path, std::string& why);
  bool Parse(const std::uint8_t* data, std::size_t size, std::string& why);

  std::size_t RowCount() const { return rows_; }
  const std::vector<tDBaseField>& Fields() const { return fields_; }
  // -1 when the table has no such field (names compared case-blind).
  int FieldIndex(const std::string& name) const;
  bool Deleted(std::size_t row) const;
  // The field's text with the blanks around it removed.
  std::string Text(std::size_t row, std::size_t field) const;
  // The field read as a real; false when it holds no number.
  bool Real(std::size_t row, std::size_t field, double& value) const;

private:
  std::vector<std::uint8_t> data_;
  std::vector<tDBaseField> fields_;
  std::size_t headerLength_ = 0, recordLength_ = 0, rows_ = 0;
};

}  // namespace tv
