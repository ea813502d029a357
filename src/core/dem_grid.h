// The cells of a DEM: columns west to east, each of the same number of
// values from the south, held in one block column after column. That is the
// order of the native file, so a grid is read and written in a few large
// blocks; and a large block is asked of the system in huge pages, because
// first touching a full-size grid a 4 KB page at a time costs several times
// more than reading the file into it.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace tv {

// One column of a grid: a view of its values, not a copy. Assigning to a
// column copies values into it (as assigning to a vector would), so that
// `grid[c] = grid[d]` copies a column; the lengths must match.
template <class T>
class tGridColumn {
public:
  using value_type = std::remove_const_t<T>;
  using size_type = std::size_t;
  using reference = T&;
  using const_reference = const value_type&;
  using iterator = T*;
  using const_iterator = const value_type*;

  tGridColumn(T* cells, std::size_t count) : cells_(cells), count_(count) {}
  tGridColumn(const tGridColumn&) = default;
  operator tGridColumn<const value_type>() const { return {cells_, count_}; }

  T& operator[](std::size_t row) const { return cells_[row]; }
  T* data() const { return cells_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* begin() const { return cells_; }
  T* end() const { return cells_ + count_; }
  std::span<T> Values() const { return {cells_, count_}; }

  const tGridColumn& operator=(const tGridColumn& from) const { return Assign(from.Values()); }
  // A read-only column into a writable one.
  template <class U>
    requires(!std::is_same_v<U, T>)
  const tGridColumn& operator=(const tGridColumn<U>& from) const {
    return Assign(from.Values());
  }
  const tGridColumn& operator=(const std::vector<value_type>& from) const {
    return Assign({from.data(), from.size()});
  }
  const tGridColumn& operator=(std::initializer_list<value_type> from) const {
    return Assign({from.begin(), from.size()});
  }

  template <class U>
  bool operator==(const tGridColumn<U>& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

private:
  const tGridColumn& Assign(std::span<const value_type> from) const
    requires(!std::is_const_v<T>)
  {
    assert(from.size() == count_);
    std::copy_n(from.data(), std::min(from.size(), count_), cells_);
    return *this;
  }

  T* cells_;
  std::size_t count_;
};

class tDEMGrid {
public:
  using Column = tGridColumn<std::int16_t>;
  using ConstColumn = tGridColumn<const std::int16_t>;

  // Walks the columns west to east, yielding views.
  template <class G, class C>
  class tColumnIterator {
  public:
    using value_type = C;
    using difference_type = std::ptrdiff_t;
    tColumnIterator(G* grid, std::size_t col) : grid_(grid), col_(col) {}
    C operator*() const { return (*grid_)[col_]; }
    tColumnIterator& operator++() {
      ++col_;
      return *this;
    }
    bool operator==(const tColumnIterator& o) const { return col_ == o.col_; }

  private:
    G* grid_;
    std::size_t col_;
  };
  using iterator = tColumnIterator<tDEMGrid, Column>;
  using const_iterator = tColumnIterator<const tDEMGrid, ConstColumn>;

  tDEMGrid() = default;
  ~tDEMGrid() { clear(); }
  tDEMGrid(const tDEMGrid& other);             // copies the cells
  tDEMGrid& operator=(const tDEMGrid& other);  // copies the cells
  tDEMGrid(tDEMGrid&& other) noexcept;
  tDEMGrid& operator=(tDEMGrid&& other) noexcept;

  // A grid holding these columns, which must all be of one length (for
  // building small grids by hand).
  static tDEMGrid FromColumns(const std::vector<std::vector<std::int16_t>>& columns);

  // Replaces the grid by one of cols × rows cells, all 0. False, with the
  // grid left empty, when the memory cannot be had.
  bool Allocate(std::size_t cols, std::size_t rows);
  void Fill(std::int16_t value) { std::fill(Cells().begin(), Cells().end(), value); }
  // Releases the cells.
  void clear();

  std::size_t size() const { return cols_; }  // the number of columns
  bool empty() const { return cols_ == 0; }
  std::size_t Rows() const { return rows_; }
  Column operator[](std::size_t col) { return {cells_ + col * rows_, rows_}; }
  ConstColumn operator[](std::size_t col) const { return {cells_ + col * rows_, rows_}; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, cols_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, cols_}; }

  // Every cell, column after column.
  std::span<std::int16_t> Cells() { return {cells_, cols_ * rows_}; }
  std::span<const std::int16_t> Cells() const { return {cells_, cols_ * rows_}; }
  // The columns [first, first + count) as one run of cells.
  std::span<std::int16_t> ColumnRun(std::size_t first, std::size_t count) {
    return {cells_ + first * rows_, count * rows_};
  }
  std::span<const std::int16_t> ColumnRun(std::size_t first, std::size_t count) const {
    return {cells_ + first * rows_, count * rows_};
  }
  // Turns the columns so that column `first` becomes the westernmost.
  void RotateColumns(std::size_t first);

  bool operator==(const tDEMGrid& other) const;

private:
  std::int16_t* cells_ = nullptr;
  std::size_t cols_ = 0, rows_ = 0;
  void* mapping_ = nullptr;  // the block the cells lie in
  std::size_t mappedBytes_ = 0;
};

}  // namespace tv
