/*
 * Holds the cells in one block mapped directly from the system. The cells may start some way into
 * that block, so the mapping's own address and length are kept beside them for the release.
 * Allocate and clear are where blocks are obtained and given back; copying goes through Allocate,
 * while moving hands the block over.
 */
#include "core/dem_grid.h"

#include <sys/mman.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace tv {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

tDEMGrid::tDEMGrid(const tDEMGrid& other) { *this = other; }

tDEMGrid& tDEMGrid::operator=(const tDEMGrid& other) {
  // Without this test Allocate would release the very cells that are to be copied.
  if (this == &other) return *this;
  if (other.empty()) {
    clear();
  } else {
    if (!Allocate(other.cols_, other.rows_)) throw std::bad_alloc();
    std::copy(other.Cells().begin(), other.Cells().end(), Cells().begin());
  }
  return *this;
}

tDEMGrid::tDEMGrid(tDEMGrid&& other) noexcept { *this = std::move(other); }

tDEMGrid& tDEMGrid::operator=(tDEMGrid&& other) noexcept {
  if (this == &other) return *this;
  clear();
  // Emptying `other` leaves one owner, so its destructor does not unmap the block a second time.
  cells_ = std::exchange(other.cells_, nullptr);
  cols_ = std::exchange(other.cols_, 0);
  rows_ = std::exchange(other.rows_, 0);
  mapping_ = std::exchange(other.mapping_, nullptr);
  mappedBytes_ = std::exchange(other.mappedBytes_, 0);
  return *this;
}

tDEMGrid tDEMGrid::FromColumns(const std::vector<std::vector<std::int16_t>>& columns) {
  tDEMGrid grid;
  if (columns.empty() || columns.front().empty()) return grid;
  // The first column sets the length for all; the column assignment below asserts that the others
  // match.
  if (!grid.Allocate(columns.size(), columns.front().size())) throw std::bad_alloc();
  for (std::size_t c = 0; c < columns.size(); ++c) grid[c] = columns[c];
  return grid;
}

bool tDEMGrid::Allocate(std::size_t cols, std::size_t rows) {
  clear();
  if (cols == 0 || rows == 0) return true;
  const std::size_t bytes = cols * rows * sizeof(std::int16_t);
  // Fresh anonymous memory comes zeroed. A block of a huge page or more is
  // over-asked by one huge page, so that its cells can start on a huge-page
  // boundary, and marked for huge pages: the system then hands it out 2 MB
  // per fault instead of 4 KB.
  const bool huge = bytes >= kHugePage;
  // A grid of 2500 x 1000 takes 5,000,000 bytes, rounded up to three huge pages (6,291,456); with
  // the spare page 8,388,608 are mapped.
  const std::size_t hugeBytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  const std::size_t mapped = huge ? hugeBytes + kHugePage : bytes;
  void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  auto start = reinterpret_cast<std::uintptr_t>(block);
  if (huge) {
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    // Only a hint, so its result is not checked: the cells work with ordinary pages too.
    madvise(reinterpret_cast<void*>(start), hugeBytes, MADV_HUGEPAGE);
  }
  mapping_ = block;
  mappedBytes_ = mapped;
  cells_ = reinterpret_cast<std::int16_t*>(start);
  cols_ = cols;
  rows_ = rows;
  return true;
}

void tDEMGrid::clear() {
  if (mapping_) munmap(mapping_, mappedBytes_);
  mapping_ = nullptr;
  mappedBytes_ = 0;
  cells_ = nullptr;
  cols_ = rows_ = 0;
}

void tDEMGrid::RotateColumns(std::size_t first) {
  if (first == 0 || first >= cols_) return;
  const std::span<std::int16_t> cells = Cells();
  // Whole columns move, since the pivot is a multiple of rows_: columns A B C D with `first` 2
  // become C D A B.
  std::rotate(cells.begin(), cells.begin() + std::ptrdiff_t(first * rows_), cells.end());
}

bool tDEMGrid::operator==(const tDEMGrid& other) const {
  return cols_ == other.cols_ && rows_ == other.rows_ &&
         std::equal(Cells().begin(), Cells().end(), other.Cells().begin());
}

}  // namespace tv
