// The import suite's loader knows the native readers and every reader family.
#include "core/reader_registry.h"
#include "import/import_readers.h"
#include "support/register_at_start.h"

namespace {
void RegisterReaders() {
  tv::RegisterCoreReaders();
  tv::RegisterImportReaders();
}
}  // namespace

TVTEST_REGISTER_AT_START(RegisterReaders);
