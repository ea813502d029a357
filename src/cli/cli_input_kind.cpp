/*
 * Recognises files that belong to another command by their first bytes, or by extension together
 * with a header file beside them, and answers with a phrase that a caller can put into its
 * refusal. The two public functions serve the moments before and after a load attempt. Both read
 * the start of the file afresh and keep no state, and an empty string means no match.
 */
#include "cli/cli_input_kind.h"

#include <cctype>
#include <fstream>

#include "shell/paths.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

constexpr std::size_t kSniffBytes = 64;

// A file that cannot be opened yields an empty string and a short one just its own bytes, so the
// tests on the result fail without a separate error path.
std::string FirstBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(kSniffBytes, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(std::size_t(in.gcount()));
  return head;
}

// Only the file's side is lowered, so `word` must be given in lower case. It is a prefix test: "
// NCOLS 120" matches "ncols" after the blank is skipped.
bool StartsWithWord(const std::string& head, const std::string& word) {
  std::size_t i = 0;
  while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
  // `i` cannot pass the end of `head`, so the subtraction does not wrap, and the loop below stays
  // inside the text.
  if (head.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(head[i + k])) != word[k]) return false;
  return true;
}

}  // namespace

std::string OtherCommandFor(const std::string& path) {
  const std::string head = FirstBytes(path);
  const std::string ext = SplitPath(path).ext;
  const std::string file = "\"" + path + "\"";
  if (StartsWithWord(head, "ncols") || StartsWithWord(head, "nrows"))
    return "an ARC/Info ASCII grid: use tolvane-cli import arcgrid " + file + " OUT";
  if (head.rfind("EXP ", 0) == 0)
    return "an ARC/Info export (E00) file: use tolvane-cli import e00 " + file + " OUT";
  if (head.rfind("HEAD74", 0) == 0 || head.rfind("HEADER", 0) == 0)
    return "an ERDAS LAN or GIS image: use tolvane-cli import lan " + file + " OUT";
  if (ext == ".BIL" || ext == ".FLT") {
    const PathParts parts = SplitPathKeepCase(path);
    const std::string stem = parts.dir + parts.name;
    // If neither spelling exists the second name remains, and the FileExists test below turns it
    // down.
    const std::string hdr = FileExists(stem + ".hdr") ? stem + ".hdr" : stem + ".HDR";
    // The header of a BIL grid names its rows and columns in words.
    const std::string words = FirstBytes(hdr);
    if (FileExists(hdr) && (StartsWithWord(words, "byteorder") || StartsWithWord(words, "nrows") ||
                            StartsWithWord(words, "ncols")))
      return "a BIL or float grid with a .hdr beside it: use tolvane-cli import ned " + file +
             " OUT (or import arcgrid for a .flt)";
  }
  return "";
}

std::string HintAfterRefusal(const std::string& path) {
  const std::string head = FirstBytes(path);
  // These two bytes open every gzip file. The casts matter where char is signed, as 0x8B would
  // otherwise compare as a negative number.
  if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1F &&
      static_cast<unsigned char>(head[1]) == 0x8B)
    return "it is gzip-compressed and holds no DEM the loader knows (BT and USGS ASCII are "
           "read packed); unpack it with tolvane-cli unpack \"" + path + "\" --into DIR to see "
           "what it holds";
  return "";
}

}  // namespace tv::cli
