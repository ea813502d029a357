// Writes a DEM as a DTED cell: the DEM is resampled onto a regular
// latitude/longitude lattice on WGS84 with intervals in tenths of an
// arc-second, behind the UHL, DSI and ACC records that the DTED reader
// (import/dted_reader.h) reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

constexpr int kDTEDMaxRowsRequested = 10815;
// The count and interval fields have four digits.
constexpr int kDTEDMaxFieldValue = 9999;
constexpr const char* kDTEDLatIntervalPrompt = "Output lat interval (0.1 sec)";
constexpr const char* kDTEDLongIntervalPrompt = "Output long interval (0.1 sec)";
constexpr const char* kDTEDSaveCaption = "Output DEM in DTED format";
constexpr const char* kDTEDSaveFilter = "*.DT1";

// An angle split into whole degrees, minutes and seconds (or tenths of a
// second) from the rounded total, so that no field ever reaches 60.
struct tDMS {
  int degrees = 0, minutes = 0;
  int seconds = 0;  // whole seconds, or tenths when split with tenths
  bool negative = false;
};
tDMS SplitDMS(double degrees, bool tenths = false);

// "DDDMMSSH" and its relatives; `degreeDigits` is 2 or 3, the hemisphere
// letter follows the sign ("N"/"E" for zero and above).
std::string DTEDAngleField(double degrees, int degreeDigits, bool latitude);
// "DDMMSS.SH" / "DDDMMSS.SH" with tenths of a second.
std::string DTEDAngleFieldTenths(double degrees, int degreeDigits, bool latitude);

// 16-bit signed magnitude of an elevation in metres (clamped to
// +-32766); a missing value is the DTED null 0xFFFF.
std::uint16_t EncodeDTEDElevation(double metres, bool missing);

// The lattice a DEM is written on.
struct tDTEDLattice {
  double south = 0, north = 0, west = 0, east = 0;  // the DEM's extent, degrees
  int latIntervalTenths = 30, lonIntervalTenths = 30;
  int lonLines = 0;   // L, records
  int latPoints = 0;  // P, elevations per record
  double originLat = 0, originLong = 0;  // (south, west) rounded to whole seconds
};

enum class tLatticeProblem { None, BadInterval, TooManyRows, TooManyColumns };
// Extent from the four corner grid points; counts from the intervals.
tLatticeProblem PlanDTEDLattice(const tDEMDataSet& dem, int latIntervalTenths,
                                int lonIntervalTenths, tDTEDLattice& lattice);

std::array<std::uint8_t, 80> BuildDTEDUHL(const tDTEDLattice& l);
std::array<std::uint8_t, 648> BuildDTEDDSI(const tDTEDLattice& l);
std::array<std::uint8_t, 2700> BuildDTEDACC();
// Fills one data record (2 x P + 12 bytes) from its elevations: sentinel,
// block and longitude counts, the words, the checksum.
void FillDTEDRecord(int index, const std::vector<std::uint16_t>& words,
                    std::vector<std::uint8_t>& record);

// The interval proposed for a DEM: 30, or the DEM's latitude spacing in
// tenths of a second for a lat/long-based DEM.
int ProposedDTEDInterval(const tDEMDataSet& dem);

// Writes the DEM on the lattice to `fileName` (replacing it only when the
// whole file is written). Posts are sampled at the origin the headers
// state plus whole intervals. Samples outside the DEM, and missing values,
// are written as the DTED null.
bool WriteDTEDFile(const tDEMDataSet& dem, const tDTEDLattice& lattice,
                   const std::string& fileName);

// Whether an interval fits the four-digit fields (1..9999 tenths).
bool ValidDTEDInterval(int tenths);

// PlanDTEDLattice, saying "Too many rows requested" (or columns) when the
// lattice cannot be had.
bool PlanDTEDLatticeOrSay(const tDEMDataSet& dem, int latIntervalTenths, int lonIntervalTenths,
                          tDTEDLattice& lattice);

// The whole export of one DEM with the intervals of `options` (0: the
// proposed one, the longitude interval then the latitude one): plans the
// lattice (Failed, said, when it cannot be had), logs and writes.
tWriteOutcome WriteDTEDExport(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options);

// The writer-table entry (item -1, "dted", .DT0/.DT1/.DT2).
void RegisterDTEDWriter();

}  // namespace tv
