// What both programs do once before any command runs: the datum tables and
// the tables of readers and writers.
#pragma once

namespace tv {

// Loads the datum and ellipsoid tables (defining WGS84Datum in the settings'
// default zone) and registers every reader and writer; idempotent apart from
// reloading the datum tables. Call after the settings are loaded.
void PrepareProgram();

}  // namespace tv
