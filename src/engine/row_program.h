#pragma once
// A prepared program run over the scan's lines. Every row of a scan has the
// same corners on its x side and differs only in VarY; nearly every row has
// all its cells at the same two ys, so it is two lines of points, each
// distinct x at one y. The steps that depend on X alone (and on constants and
// parameters) are computed once per scan for each distinct x, those on Y
// alone once per line, and only the rest per point. Every step is a function
// of its operands, so the values are those of the point-by-point evaluation
// bit for bit. A line only passes or fails as a whole; the failure itself,
// and any row whose cells are not on two lines, is left to the plain
// evaluation.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/prepared.h"
#include "engine/variables.h"

class TRowProgram {
public:
  // corners: the x side of every row, VarX and the parameters (VarY is not
  // read here). Raises nothing. The program must outlive this.
  TRowProgram(const TPreparedPostfix& program, std::span<const TVariables> corners);

  // Exactly program.EvaluateMany(corners, values, ErrorText): the same values
  // bit for bit, the same number of calls, the same first failing point with
  // the same message or TArithFault. A stop request, looked at between parts
  // of about a hundred corners, ends the call early: it returns the corners
  // done, fewer than all.
  std::size_t EvaluateRow(std::span<const TVariables> corners, std::span<double> values, std::string& ErrorText,
                          const std::stop_token& stop = {}) const;

  // The scan's lines. The distinct x of the corners given to the
  // constructor, in their order, are the columns of a line; corner i lies in
  // column ColumnOf(i). Every corner of a row lies on one of two lines, its
  // lower y's and its upper y's, and a row's upper line is usually the row
  // above's lower line. These need TakesLines().
  std::size_t LineLength() const { return ColumnCount_; }
  std::uint32_t ColumnOf(std::size_t corner) const { return ColumnOf_[corner]; }

  // Every column of the line at y: values[c] is bit for bit what EvaluateMany
  // gives at column c's x and y, and true, when every one of these points
  // passes. False, the values unspecified, when any point fails, at a stop
  // request (looked at between parts of the line), or when the program takes
  // no lines. Raises nothing.
  bool EvaluateLine(double y, std::span<double> values, const std::stop_token& stop = {}) const;
  bool TakesLines() const { return Lines_; }

private:
  using TStep = TPreparedPostfix::TStep;
  // Corners handed to one EvaluateMany, and columns to one block of a line.
  static constexpr int ChunkCorners = 96;
  // Rows a block may hold.
  static constexpr int MaxRows = 64;

  // What a register depends on: bits of X and Y (0: constants, parameters).
  enum : std::uint8_t { OnX = 1, OnY = 2, OnBoth = 3 };

  // Where a row of the block takes its values from.
  struct TGather {
    enum class TSource : std::uint8_t { Column, Y, Uniform } Source;
    std::uint16_t Row = 0;   // the block row
    std::uint16_t Index = 0; // row of the column table, index into the y values
    double Value = 0.0;      // the value of a uniform register
  };

  // What planning works out on the way that running the lines never reads.
  struct TPlanning {
    std::vector<std::uint8_t> Depends;     // by register
    std::vector<std::int16_t> Rows;        // by register: its block row, -1 before it has one
    std::vector<TStep> XSteps;             // the steps on X alone, in order
    std::vector<std::uint16_t> XRegisters; // the registers on X alone the block reads
  };

  bool Plan(std::span<const TVariables> corners, TPlanning& planning);
  int BlockRow(std::size_t at, TPlanning& planning);
  bool RunSteps(std::span<const TStep> steps, double* registers) const;
  std::vector<double> PlanColumns(std::span<const TVariables> corners, const TPlanning& planning);
  void PlanLines(const std::vector<double>& columns, std::size_t columnWidth);
  bool HoistY(double y, double* values) const;
  void CopyBase(double* registers) const;
  bool RunBlock(int count, const double* const* in, double* const* out) const;

  const TPreparedPostfix& Program_;
  bool Lines_ = false;
  std::vector<TStep> YSteps_;     // the steps on Y alone, in order
  std::vector<TStep> BlockSteps_; // the steps on both, their registers as block rows
  std::vector<TGather> Gathers_;
  std::uint16_t ResultRow_ = 0;
  int RowCount_ = 0;
  std::vector<std::uint16_t> YRegisters_; // the registers on Y alone the block reads
  std::vector<double> Base_;              // by register: constants, parameters, uniform steps
  std::vector<std::uint32_t> ColumnOf_;   // corner -> distinct x
  std::size_t ColumnCount_ = 0;
  bool ColumnFailed_ = false;    // a step on X alone fails at some column, so every line fails
  std::vector<double> LineRows_; // [part of a line][gather][column], Column and Uniform gathers only
};
