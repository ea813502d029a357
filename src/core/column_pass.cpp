#include "core/column_pass.h"

#include <algorithm>
#include <vector>

#include "core/elev_extremes.h"
#include "shell/session.h"
#include "shell/worker_pool.h"

namespace tv {

void FillColumnsWithExtremes(tDEMDataSet& dest, const std::function<void(int column)>& fillColumn) {
  const int cols = dest.DEMHeader.ColCount;
  const std::size_t rows = std::size_t(std::max<int>(dest.DEMHeader.RowCount, 0));
  std::vector<tElevExtremes> perColumn(std::size_t(std::max(cols, 0)));
  // Rounds of many columns per thread keep the pool busy between progress
  // updates, which only the calling thread may make.
  const int perRound = 16 * PoolThreads();
  for (int first = 0; first < cols; first += perRound) {
    SetProgress(double(first) / cols);
    const int count = std::min(perRound, cols - first);
    RunTasks(count, [&](int t) {
      const int c = first + t;
      fillColumn(c);
      perColumn[std::size_t(c)].Add(dest.Columns[std::size_t(c)].data(), rows);
    });
  }
  tElevExtremes all;
  for (const tElevExtremes& e : perColumn) all.Merge(e);
  all.StoreIn(dest.DEMHeader);
}

}  // namespace tv
