/*
 * Words a file's shortfall as one line of text and settles, by Flags().partial, whether the cells
 * already read are kept; the text is logged before the policy is consulted, so a refused file is
 * logged as well.
 */
#include "core/partial_read.h"

#include "shell/flags.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

std::string DisplayName(const std::string& path) {
  const PathParts parts = SplitPathKeepCase(path);
  return parts.name + parts.ext;
}

std::string ShortFileText(const tShortFile& s) {
  return s.fileName + " ends after " + IntToText(s.unitsRead) + " of " +
         IntToText(s.unitsExpected) + " " + s.unitName + "; " + IntToText(s.cellsMissing) +
         " cells missing";
}

bool KeepPartialDEM(const std::string& text) {
  LogLine(text);
  switch (Flags().partial) {
    case PartialPolicy::Accept:
      ShowInfo(text);
      return true;
    case PartialPolicy::Ask:
      if (AskYesNo(text + ". Keep the partial DEM", true)) return true;
      break;
    case PartialPolicy::Refuse:
      break;
  }
  // Reached under Refuse and after a No under Ask.
  return false;
}

bool KeepPartialDEM(const tShortFile& s) { return KeepPartialDEM(ShortFileText(s)); }

}  // namespace tv
