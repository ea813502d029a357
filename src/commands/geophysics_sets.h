// The "MGT" program mode opens bathymetry, gravity and magnetics grids as
// one set: the user picks the bathymetry file ("???BATH.D*") and the grids
// named with the same three-letter prefix, "GRAV" or "MAG" and the same
// extension are opened beside it, stopping at the first that is missing.
#pragma once

#include <string>
#include <vector>

namespace tv {

struct tGeophysicsSet {
  int slot = 0;
  std::string mapTitle;  // DEM name + " " + "Bathymetric map" and so on
};

constexpr const char* kGeophysicsCaption = "Bathymetry, Gravity, Magnetics";
constexpr const char* kGeophysicsFilter = "Bathymetry|???BATH.D*";

// Asks for the bathymetry file unless `chosen` names one, then loads the
// set through the loader (prompts "Data set 1" to "Data set 3"). Returns
// the DEMs opened, in order; empty when cancelled or the first fails.
std::vector<tGeophysicsSet> OpenGeophysicsSets(const std::string& chosen = "");

// The "MGT" mode's opening for the subset commands: every open DEM is
// closed, the set is opened and each member is shown in its own map window
// (with the default map type). Returns the bathymetry's slot, the DEM the
// command works on; 0 when nothing was opened.
int OpenAndShowGeophysicsSets(bool withToolbar, const std::string& chosen = "");

// The program mode ("Menus") that opens DEMs for subsets this way.
bool GeophysicsModeOn();

}  // namespace tv
