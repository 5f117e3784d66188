/*
 * Gathers the intervals an operation produces and turns them into an enclosure. Add keeps the list
 * within its fixed capacity, and Finish merges it into at most two sorted, disjoint pieces and
 * settles the flags. Merging only widens the union, so no value is lost.
 */
#include "interval/enclosure.h"

#include <utility>

bool TEnclosure::MayBeZero() const {
  for (std::size_t i = 0; i < Count; ++i)
    if (Interval::Contains(Pieces[i], 0.0L)) return true;
  return false;
}

TInterval TEnclosure::Hull() const {
  if (Count == 0) return Interval::Entire;
  return {Pieces[0].Lo, Pieces[Count - 1].Hi};
}

TEnclosure Enclose(const TInterval& values) { return {{values, values}, 1, true, true}; }

void TPieceList::Add(const TInterval& piece) {
  // A full list is merged to at most seven pieces first, so the write below stays inside the
  // array.
  if (Count_ == Capacity) Reduce(Capacity - 1);
  Items_[Count_++] = piece;
}

void TPieceList::Reduce(std::size_t most) {
  if (Count_ <= 1) return;
  std::sort(Items_.begin(), Items_.begin() + Count_,
            [](const TInterval& a, const TInterval& b) { return a.Lo < b.Lo; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < Count_; ++i) {
    if (kept > 0 && Items_[i].Lo <= Items_[kept - 1].Hi)
      Items_[kept - 1].Hi = std::max(Items_[kept - 1].Hi, Items_[i].Hi);
    else
      Items_[kept++] = Items_[i];
  }
  // Closes the narrowest gap each time: [0,1], [2,3], [7,8] with most = 2 become [0,3], [7,8].
  while (kept > most) {
    std::size_t narrowest = 0;
    for (std::size_t i = 1; i + 1 < kept; ++i)
      if (Items_[i + 1].Lo - Items_[i].Hi < Items_[narrowest + 1].Lo - Items_[narrowest].Hi) narrowest = i;
    Items_[narrowest].Hi = Items_[narrowest + 1].Hi;
    std::move(Items_.begin() + narrowest + 2, Items_.begin() + kept, Items_.begin() + narrowest + 1);
    --kept;
  }
  Count_ = kept;
}

TEnclosure TPieceList::Finish(bool operandsDefined, bool operandsContinuous) {
  Reduce(2);
  TEnclosure result{{Interval::Entire, Interval::Entire}, Count_, false, false};
  for (std::size_t i = 0; i < Count_; ++i) result.Pieces[i] = Items_[i];
  // An empty list is defined nowhere, whatever the flags say, and so not continuous either.
  result.Defined = Count_ > 0 && operandsDefined && Defined_;
  result.Continuous = result.Defined && operandsContinuous && Continuous_;
  return result;
}
