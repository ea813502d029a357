// A text file loaded line by line, remembering its folder so that names in
// the lines can be resolved against it.
#pragma once

#include <string>
#include <vector>

namespace tv {

class tMapFileIndex {
public:
  explicit tMapFileIndex(const std::string& fileName);
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Folder() const { return folder_; }
  // A name from a line: an absolute path as it is, else inside Folder().
  std::string Resolve(const std::string& name) const;

private:
  std::vector<std::string> lines_;
  std::string folder_;
};

}  // namespace tv
