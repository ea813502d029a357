// What both programs do once before any command runs: the datum tables and
// the tables of readers and writers.
#pragma once

namespace tv {

// Loads the datum and ellipsoid tables (defining WGS84Datum in the settings'
// default zone) and registers every reader and writer; idempotent apart from
// reloading the datum tables. Call after the settings are loaded.
void PrepareProgram();

// The reader and writer tables alone (what test programs need before their
// first test); idempotent. The loader, the export dispatcher and the flows
// never register anything themselves.
void RegisterReadersAndWriters();

}  // namespace tv
