#include "shell/input_files.h"

#include <algorithm>
#include <vector>

#include "shell/paths.h"

namespace tv {

namespace {

// A list, not a set: one file may be open in two slots at once.
std::vector<std::string>& Inputs() {
  static std::vector<std::string> inputs;
  return inputs;
}

}  // namespace

void AddInputFile(const std::string& path) {
  if (!path.empty()) Inputs().push_back(path);
}

void RemoveInputFile(const std::string& path) {
  auto& inputs = Inputs();
  auto it = std::find(inputs.begin(), inputs.end(), path);
  if (it != inputs.end()) inputs.erase(it);
}

bool IsInputFile(const std::string& path) {
  for (const std::string& input : Inputs())
    if (input == path || SameFile(input, path)) return true;
  return false;
}

void ClearInputFiles() { Inputs().clear(); }

}  // namespace tv
