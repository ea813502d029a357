// One pass over a new grid's columns: each column is filled and its
// extremes tallied while its cells are at hand, the columns side by side on
// the worker pool, and the grid's extremes stored in its header at the end.
#pragma once

#include <functional>

#include "core/dem_dataset.h"

namespace tv {

// Calls fillColumn(c) for every column c of `dest` (allocated) and leaves
// dest's ElevMax/ElevMin as ComputeElevExtremes would set them. fillColumn
// runs on several threads at once, one column each; it must touch only its
// own column of dest. Progress is shown between rounds of columns.
void FillColumnsWithExtremes(tDEMDataSet& dest, const std::function<void(int column)>& fillColumn);

}  // namespace tv
