/*
 * Looks up manual pages by exact, case-sensitive name in the embedded table and prints them, or
 * lists the topics when the name is unknown.
 */
#include "cli/help_topics.h"

#include <algorithm>
#include <ostream>

#include "cli/help_pages.h"

namespace tv {

std::optional<std::string_view> HelpTopicText(std::string_view topic) {
  // The returned view points into the embedded text, so nothing is copied and it stays valid while
  // the program runs.
  for (std::size_t i = 0; i < kHelpPageCount; ++i)
    if (topic == kHelpPages[i].name) return std::string_view(kHelpPages[i].text);
  return std::nullopt;
}

std::vector<std::string> HelpTopicNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kHelpPageCount; ++i) names.emplace_back(kHelpPages[i].name);
  std::sort(names.begin(), names.end());
  return names;
}

bool PrintHelpTopic(std::string_view topic, std::ostream& out, std::ostream& err) {
  if (auto text = HelpTopicText(topic)) {
    out << *text;
    return true;
  }
  err << "tolvane-cli help: no topic \"" << topic << "\"; the topics are:";
  for (const auto& name : HelpTopicNames()) err << " " << name;
  err << "\n";
  return false;
}

}  // namespace tv
