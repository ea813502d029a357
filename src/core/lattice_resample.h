// Heights of a grid whose spacing no header unit holds, interpolated onto
// the nearest lattice one does, over the same extent: the grid keeps its
// south-west point and every height stays where it is on the ground.
#pragma once

#include <string>

namespace tv {

class tDEMDataSet;
struct tSpacingChoice;

// The dataset's grid holds cells `sourceX` by `sourceY` ground units apart
// (metres for a projected grid, degrees for a geographic one) while its
// header already states the storable spacing. Replaces the grid by one on
// the header's spacing covering no more than the source extent; false (with
// `why`) when the new grid would be too large or the spacing is unusable.
bool ResampleOntoStoredLattice(tDEMDataSet& dem, double sourceX, double sourceY, std::string& why);

// For a reader, once its cells are in: resamples when the spacing choice
// says so (and adds its note to the message list), else does nothing.
bool ResampleIfChosen(tDEMDataSet& dem, const tSpacingChoice& choice, std::string& why);

}  // namespace tv
