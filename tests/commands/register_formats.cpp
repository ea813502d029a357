// The commands suite starts with every reader and writer, as the programs do.
#include "commands/program_setup.h"
#include "support/register_at_start.h"

TVTEST_REGISTER_AT_START(tv::RegisterReadersAndWriters);
