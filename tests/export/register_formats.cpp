// The export suite has the native readers and every writer family.
#include "core/reader_registry.h"
#include "export/writer_registry.h"
#include "support/register_at_start.h"

namespace {
void RegisterFormats() {
  tv::RegisterCoreReaders();
  tv::RegisterExportWriters();
}
}  // namespace

TVTEST_REGISTER_AT_START(RegisterFormats);
