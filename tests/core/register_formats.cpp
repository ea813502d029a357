// The core suite's loader knows the native readers from the start.
#include "core/reader_registry.h"
#include "support/register_at_start.h"

TVTEST_REGISTER_AT_START(tv::RegisterCoreReaders);
