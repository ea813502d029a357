// The latitude/longitude entry dialog. It runs through tv::RunDialog under
// the name kLatLongDialog with these text fields:
//   "Caption"            the window caption given by the caller
//   "Page"               "Lat/Long", "MGRS" or "UTM": the page shown (in and out)
//   "Datum"              the datum code for the MGRS and UTM pages; empty
//                        when the caller gave none (those pages are then off)
//   "Lat deg", "Lat min", "Lat sec", "Latitude" ("N (+)" or "S (-)")
//   "Long deg", "Long min", "Long sec", "Longitude" ("W (-) " or "E (+)")
//   "Longitude 0-360"    "1" or "0"
//   "MGRS"               a whole reference such as "18SUJ2285005570"
//   "MGRS parts"         "1" when the four part boxes are used instead
//   "MGRS zone", "MGRS square", "MGRS easting", "MGRS northing"
//   "Zone", "Easting", "Northing", "UTM latitude" ("N (+)" or "S (-)")
#pragma once

#include <string>
#include <vector>

#include "geodesy/datum.h"
#include "shell/session.h"

namespace tv {

constexpr const char* kLatLongDialog = "Latitude/Longitude";

// Decimal degrees in and out; false when the dialog was closed without OK
// (the values are then unchanged). An invalid entry shows "Invalid position"
// and the dialog again.
bool GetLatLong(const std::string& caption, double& latDeg, double& lonDeg);
// With a datum record the "MGRS" and "UTM" pages are read too, on that datum.
bool GetLatLong(const std::string& caption, double& latDeg, double& lonDeg, const tDatumRecord* datum);
// The same in radians (converted with kDegToRad).
bool GetLatLongRadians(const std::string& caption, double& latRad, double& lonRad);

// The fields the dialog starts with, and the reading of a closed dialog's
// fields (false for an invalid position). Exposed for the dialog's tests.
std::vector<DialogField> LatLongDialogFields(const std::string& caption, double latDeg, double lonDeg,
                                             const tDatumRecord* datum);
bool ReadLatLongFields(const std::vector<DialogField>& fields, const tDatumRecord* datum,
                       double& latDeg, double& lonDeg);

}  // namespace tv
