// The manual's topics for the batch tool: "tolvane-cli help TOPIC" prints
// the Markdown page that the HTML manual (and each Help button) shows.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The page of `topic` ("formats", "cli", ...), or nothing when there is none.
std::optional<std::string_view> HelpTopicText(std::string_view topic);
// Every topic name, sorted.
std::vector<std::string> HelpTopicNames();
// Prints the topic to `out` and returns true; otherwise says on `err` which
// topics there are and returns false.
bool PrintHelpTopic(std::string_view topic, std::ostream& out, std::ostream& err);

}  // namespace tv
