// Registers every reader family of src/import with the loader's table;
// idempotent. Each family adds one line to import_readers.cpp.
#pragma once

namespace tv {

void RegisterImportReaders();

}  // namespace tv
