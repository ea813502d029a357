/*
 * Holds the one ProgramFlags object, created on first use.
 */
#include "shell/flags.h"

namespace tv {

ProgramFlags& Flags() {
  static ProgramFlags flags;
  return flags;
}

}  // namespace tv
