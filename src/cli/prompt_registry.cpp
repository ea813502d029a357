/*
 * Gathers the prompt texts of the shared catalogue and of the local list into one vector, against
 * which a prompt name can be checked.
 */
#include "cli/prompt_registry.h"

#include <algorithm>

#include "cli/archive_input.h"
#include "core/spacing_units.h"
#include "export/dted_writer.h"
#include "export/geotiff_writer.h"
#include "graphs/base_graph.h"
#include "import/fixed_binary_reader.h"
#include "shell/prompts.h"

namespace tv::cli {

namespace {

// Prompts that are declared beside the code that asks them rather than in
// the catalogue of shell/prompts.h.
constexpr const char* kPromptsBesideTheirAskers[] = {
    kArchiveMemberPrompt,   kSpacingQuestionPrompt,  kDTEDLatIntervalPrompt, kDTEDLongIntervalPrompt,
    kGeoTIFFHeightsQuestion, kXMultiplierPrompt,     kYMultiplierPrompt,     kDensityCellsPrompt,
    kVurezoPrompt,          kRoraredoPrompt,
};

template <typename Table>
void Append(std::vector<std::string_view>& all, const Table& table) {
  for (const char* prompt : table) all.emplace_back(prompt);
}

}  // namespace

const std::vector<std::string_view>& KnownPrompts() {
  // Built on the first call and kept. The views refer to the prompt constants and copy no text, so
  // those must live as long as the program.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> a;
    Append(a, kAllPrompts);
    Append(a, kPromptsBesideTheirAskers);
    return a;
  }();
  return all;
}

// The match is exact, including case. A prompt missing from both tables counts as unknown, so a
// new one has to be added to one of them.
bool IsKnownPrompt(std::string_view prompt) {
  const auto& all = KnownPrompts();
  return std::find(all.begin(), all.end(), prompt) != all.end();
}

}  // namespace tv::cli
