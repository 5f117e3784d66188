#pragma once
// A prepared program run over the scan's rows. Every row of a scan has the
// same corners on its x side and differs only in VarY, so the steps that
// depend on X alone (and on constants and parameters) are computed once per
// scan for each distinct x, those on Y alone once per distinct y of a row,
// and only the rest per point; corners that are the same point (a cell's
// upper right is usually the next cell's upper left) are evaluated once.
// Every step is a function of its operands, so the values are those of the
// point-by-point evaluation bit for bit. A hoisted step that fails is not
// reported where it was computed: the part of the row that needs it is
// evaluated again point by point, so the failure comes at the point and in
// the order of the plain evaluation.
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
  // corners: the x side of every row, VarX and the parameters as they will
  // be given to EvaluateRow (VarY is not read here). Raises nothing. The
  // program must outlive this.
  TRowProgram(const TPreparedPostfix& program, std::span<const TVariables> corners);

  // Exactly program.EvaluateMany(corners, values, ErrorText): the same values
  // bit for bit, the same number of calls, the same first failing point with
  // the same message or TArithFault. The corners must have the VarX and the
  // parameters given to the constructor, in the same order (VarY is free);
  // any other count of corners is passed to EvaluateMany as it is. A stop
  // request, looked at between parts of about a hundred corners, ends the
  // call early: it returns the corners done, fewer than all.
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
  bool TakesLines() const { return Hoists_ && !UniformFailed_; }

private:
  using TStep = TPreparedPostfix::TStep;
  static constexpr int RegisterCount = TPreparedPostfix::RegisterCount;
  // Corners handed to one block evaluation, and the rows it may hold.
  static constexpr int ChunkCorners = 96;
  static constexpr int MaxRows = 64;
  // Distinct ys remembered within a row.
  static constexpr int YCacheSize = 8;

  // What a register depends on: bits of X and Y (0: constants, parameters).
  enum : std::uint8_t { OnX = 1, OnY = 2, OnBoth = 3 };

  // Where a row of the block takes its values from.
  struct TGather {
    enum class TSource : std::uint8_t { Column, Y, Uniform } Source;
    std::uint16_t Row = 0;   // the block row
    std::uint16_t Index = 0; // row of the column table, index into the y values
    double Value = 0.0;      // the value of a uniform register
  };

  struct TYEntry {
    std::uint64_t Bits = 0;
    bool Failed = false;
    double Values[MaxRows];
  };
  struct TYCache {
    int Count = 0;
    TYEntry Entries[YCacheSize];
  };

  // One part of a row as the scan shapes it: three corners per cell, the
  // first at the row's lower y, the other two at its upper y. Its distinct
  // points and their hoisted rows on X and constants are laid out once.
  struct TChunkPlan {
    int Points = 0;
    bool ColumnFailed = false;
    std::uint8_t PointOf[ChunkCorners]; // corner -> point
    std::uint8_t Upper[ChunkCorners];   // point -> 1 at the upper y
    std::vector<double> Rows;           // [gather][point], Column and Uniform gathers only
  };

  std::size_t EvaluateInParts(std::span<const TVariables> corners, std::span<double> values, std::string& ErrorText,
                              const std::stop_token& stop) const;
  bool Plan(std::span<const TVariables> corners);
  void PlanChunks();
  void PlanLines();
  bool EvaluateShapedChunk(std::span<const TVariables> corners, const TChunkPlan& plan, std::span<double> values,
                           TYCache& cache) const;
  struct TBlock {
    alignas(64) double Rows[MaxRows][ChunkCorners];
  };
  const double* RunShapedChunk(const TChunkPlan& plan, const TYEntry& lower, const TYEntry& upper, TBlock& block) const;
  int BlockRow(std::uint16_t reg, std::vector<std::int16_t>& rows);
  bool RunSteps(const std::vector<std::uint16_t>& steps, double* registers) const;
  void PlanColumns(std::span<const TVariables> corners);
  int FindY(double y, TYCache& cache) const;
  void CopyBase(double* registers) const;
  bool EvaluateChunk(std::span<const TVariables> corners, std::size_t first, std::span<double> values,
                     TYCache& cache) const;
  bool RunBlock(int count, const double* const* in, double* const* out) const;

  const TPreparedPostfix& Program_;
  bool Hoists_ = false;
  bool UniformFailed_ = false;
  bool ReadsX_ = false, ReadsY_ = false;
  std::uint8_t Depends_[RegisterCount] = {};
  std::vector<std::uint16_t> XSteps_, YSteps_; // indices into the program's steps, in order
  std::vector<TStep> BlockSteps_;              // the steps on both, their registers as block rows
  std::vector<TGather> Gathers_;
  std::uint16_t ResultRow_ = 0;
  int RowCount_ = 0;
  std::vector<std::uint16_t> XRegisters_, YRegisters_; // the hoisted registers the block reads
  std::vector<double> Base_;                           // constants, parameters, uniform steps
  std::vector<std::uint32_t> ColumnOf_;                // corner -> distinct x
  std::vector<std::uint8_t> ColumnFailed_;
  std::vector<double> ColumnTable_; // [XRegisters_ row][column]
  std::size_t ColumnCount_ = 0;
  bool AnyColumnFailed_ = false;
  std::vector<TChunkPlan> Chunks_;
  std::vector<double> LineRows_; // [part of a line][gather][column], Column and Uniform gathers only
};
