/*
 * Builds roff pages and a bash script from the help strings at run time, so an option is offered
 * for completion only if its command's help text spells it out. A man page is a title block, the
 * help text in no-fill mode and references to related pages. The completion script is a fixed
 * function with the command names and each command's options spliced in.
 */
#include "cli/cli_docs.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>

#include "shell/startup.h"

namespace tv::cli {

namespace {

// Help text as roff: kept as it is laid out (no filling), with the
// characters roff would take as requests or escapes made plain.
void WriteVerbatim(const std::string& text, std::ostream& out) {
  out << ".nf\n";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string plain;
    for (char c : line) {
      if (c == '\\') plain += "\\e";
      else if (c == '-') plain += "\\-";
      else plain += c;
    }
    // roff reads a leading dot or apostrophe as a request. The zero-width "\&" in front turns
    // ".nf" into "\&.nf", which prints as text.
    if (!plain.empty() && (plain[0] == '.' || plain[0] == '\'')) plain = "\\&" + plain;
    out << plain << "\n";
  }
  out << ".fi\n";
}

void WriteTitle(const std::string& page, const std::string& summary, std::ostream& out) {
  std::string upper = page;
  for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  out << ".TH " << upper << " 1 \"" << kProgramDate << "\" \"tolvane-cli " << kProgramVersion
      << "\" \"User Commands\"\n.SH NAME\n";
  std::string name;
  // The NAME line needs the form "name \- summary", which tools such as whatis look for; hyphens
  // inside the name are escaped as well.
  for (char c : page) name += c == '-' ? std::string("\\-") : std::string(1, c);
  out << name << " \\- " << summary << "\n";
}

}  // namespace

void WriteMainManPage(std::ostream& out) {
  WriteTitle("tolvane-cli", "converts and inspects digital elevation models", out);
  out << ".SH DESCRIPTION\n";
  WriteVerbatim(MainHelpText(), out);
  out << ".SH SEE ALSO\n";
  bool first = true;
  for (const auto& c : Commands()) {
    // The separator goes before every entry but the first, so the comma ends the previous line and
    // each .BR request starts a line, as roff requires.
    out << (first ? "" : ",\n") << ".BR tolvane\\-cli\\-" << c.name << " (1)";
    first = false;
  }
  out << "\n";
}

void WriteCommandManPage(const Command& command, std::ostream& out) {
  WriteTitle(std::string("tolvane-cli-") + command.name, command.summary, out);
  out << ".SH DESCRIPTION\n";
  WriteVerbatim(CommandHelpText(command), out);
  out << ".SH SEE ALSO\n.BR tolvane\\-cli (1)\n";
}

std::vector<std::string> OptionsNamedIn(const std::string& helpText) {
  std::vector<std::string> options;
  for (std::size_t i = 0; i < helpText.size(); ++i) {
    if (helpText[i] != '-') continue;
    // A dash starts an option only at the start of the text or after a space, '[', ',' or '('. The
    // hyphens in "0-5" or "log-log" are passed over.
    if (i > 0 && !std::isspace(static_cast<unsigned char>(helpText[i - 1])) &&
        helpText[i - 1] != '[' && helpText[i - 1] != ',' && helpText[i - 1] != '(')
      continue;
    std::size_t j = i + 1;
    if (j < helpText.size() && helpText[j] == '-') ++j;
    const std::size_t nameStart = j;
    while (j < helpText.size() &&
           (std::isalnum(static_cast<unsigned char>(helpText[j])) || helpText[j] == '-'))
      ++j;
    // Leaves out a bare dash and negative numbers such as "-10".
    if (j == nameStart || !std::isalpha(static_cast<unsigned char>(helpText[nameStart]))) continue;
    // A single dash names a one-letter option only ("-o", not "-tolvane").
    if (nameStart == i + 1 && j - nameStart != 1) continue;
    // A trailing dash is punctuation, not part of the name. The trimming loop cannot empty the
    // string, because the name is known to start with a letter.
    std::string option = helpText.substr(i, j - i);
    while (option.back() == '-') option.pop_back();
    if (std::find(options.begin(), options.end(), option) == options.end())
      options.push_back(option);
    // The loop's own increment then skips the character that ended the name. It is never a dash,
    // so no option is lost, and "[-o,--format" still yields both.
    i = j;
  }
  return options;
}

void WriteBashCompletion(std::ostream& out) {
  out << "# bash completion for tolvane-cli (made from its help text)\n"
         "_tolvane_cli() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
         "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         "    COMPREPLY=($(compgen -W \"";
  for (const auto& c : Commands()) out << c.name << " ";
  out << "help --help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  local opts=\"\"\n"
         "  case \"${COMP_WORDS[1]}\" in\n";
  for (const auto& c : Commands()) {
    // One case branch per command. A first word that matches none leaves opts empty, so only file
    // names are offered.
    out << "    " << c.name << ") opts=\"";
    bool first = true;
    for (const auto& o : OptionsNamedIn(CommandHelpText(c))) {
      out << (first ? "" : " ") << o;
      first = false;
    }
    out << "\" ;;\n";
  }
  out << "    help) COMPREPLY=($(compgen -W \"";
  // The space after the last name is harmless, since compgen splits the list on blanks. This
  // branch returns early because help takes a command name, not options or files.
  for (const auto& c : Commands()) out << c.name << " ";
  out << "\" -- \"$cur\")); return ;;\n"
         "  esac\n"
         "  if [[ \"$cur\" == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _tolvane_cli tolvane-cli\n";
}

}  // namespace tv::cli
