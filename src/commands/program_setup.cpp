/*
 * Fills the datum, reader and writer tables that loading and exporting depend on, with the datums
 * set up first.
 */
#include "commands/program_setup.h"

#include "core/reader_registry.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "import/import_readers.h"

namespace tv {

void RegisterReadersAndWriters() {
  RegisterCoreReaders();
  RegisterImportReaders();
  RegisterExportWriters();
}

void PrepareProgram() {
  InitDatumTables();
  RegisterReadersAndWriters();
}

}  // namespace tv
