// The manual's pages as the build embedded them (docs/*.md): name and
// Markdown text. help_topics.h is the way to look one up.
#pragma once

#include <cstddef>

namespace tv {

struct HelpPage {
  const char* name;  // the page's file name without ".md"
  const char* text;  // its Markdown text
};

extern const HelpPage kHelpPages[];
extern const std::size_t kHelpPageCount;

}  // namespace tv
