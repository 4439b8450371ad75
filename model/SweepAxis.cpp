/*
 * Builds an axis by funnelling values and segments through Append, which checks them and joins
 * runs where it can. Two parallel vectors result: the segments and their running end positions,
 * the last of which equals the total size. Lookups by index search the end positions, then compute
 * the value from its segment, so no value is ever stored individually.
 */
#include "model/SweepAxis.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

SweepAxis::SweepAxis(std::initializer_list<int32_t> values) {
  for (const int32_t value : values) Append(value);
}

SweepAxis::SweepAxis(const std::vector<int32_t>& values) {
  for (const int32_t value : values) Append(value);
}

SweepAxis SweepAxis::FromSegments(const std::vector<SweepSegment>& segments) {
  SweepAxis axis;
  for (const SweepSegment& segment : segments) axis.Append(segment);
  return axis;
}

void SweepAxis::Append(SweepSegment s) {
  if (s.Count == 0) return;
  // A lone value's step means nothing, so clearing it skips the range check and lets equal single
  // values compare equal as segments.
  if (s.Count == 1) s.Step = 0;
  // The last value in 64 bits: |Step| < 2^31, so the product can only leave
  // int64_t when Count - 1 exceeds 2^32, which no step other than 0 allows.
  if (s.Step != 0) {
    const uint64_t magnitude = s.Step < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(s.Step))
                                          : static_cast<uint64_t>(s.Step);
    const uint64_t span = uint64_t{1} << 32;
    // Bounding the count first keeps the product below within int64_t: a step of 3 allows Count -
    // 1 up to 4294967296 / 3 = 1431655765.
    if (s.Count - 1 > span / magnitude)
      throw std::out_of_range("a segment of " + std::to_string(s.Count) + " values by " + std::to_string(s.Step) +
                              " leaves the 32-bit values");
    const int64_t last = s.From + static_cast<int64_t>(s.Step) * static_cast<int64_t>(s.Count - 1);
    if (last < std::numeric_limits<int32_t>::min() || last > std::numeric_limits<int32_t>::max())
      throw std::out_of_range("a segment from " + std::to_string(s.From) + " by " + std::to_string(s.Step) +
                              " leaves the 32-bit values");
  }
  if (size_ > std::numeric_limits<uint64_t>::max() - s.Count)
    throw std::length_error("more than 18446744073709551615 values");
  size_ += s.Count;

  if (!segments_.empty()) {
    SweepSegment& b = segments_.back();
    const int64_t next = b.From + static_cast<int64_t>(b.Step) * static_cast<int64_t>(b.Count);
    const int64_t gap = static_cast<int64_t>(s.From) - b.From;
    bool merge = false;
    if (b.Count == 1) {
      // A lone value takes the step to the new segment's first value, if the
      // new segment goes on by that step.
      if ((s.Count == 1 || gap == s.Step) && gap >= std::numeric_limits<int32_t>::min() &&
          gap <= std::numeric_limits<int32_t>::max()) {
        // After 5, the segment 7, 9, 11 has gap 2 equal to its step, giving 5 by 2 with count 4. A
        // repeated 5 gives step 0.
        b.Step = static_cast<int32_t>(gap);
        merge = true;
      }
    } else {
      merge = next == s.From && (s.Count == 1 || s.Step == b.Step);
    }
    if (merge) {
      b.Count += s.Count;
      ends_.back() += s.Count;
      return;
    }
  }
  segments_.push_back(s);
  ends_.push_back(size_);
}

size_t SweepAxis::SegmentOf(uint64_t index) const {
  // Most axes are a single range or value.
  if (ends_.size() == 1) return 0;
  // The first end above the index marks its segment: with ends 3 and 5, index 2 is in segment 0
  // and index 3 in segment 1.
  return static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
}

int32_t SweepAxis::operator[](uint64_t index) const {
  const size_t k = SegmentOf(index);
  return segments_[k].At(index - (k == 0 ? 0 : ends_[k - 1]));
}

int32_t SweepAxis::At(uint64_t index) const {
  if (index >= size_)
    throw std::out_of_range("value " + std::to_string(index) + " of an axis of " + std::to_string(size_));
  return (*this)[index];
}

SweepAxis::Iterator SweepAxis::IteratorAt(uint64_t index) const {
  // SegmentOf needs an index below the size, so anything past it stops here.
  if (index >= size_) return end();
  const size_t k = SegmentOf(index);
  return {&segments_, k, index - (k == 0 ? 0 : ends_[k - 1])};
}

size_t SweepAxis::HeldBytes() const {
  return segments_.capacity() * sizeof(SweepSegment) + ends_.capacity() * sizeof(uint64_t);
}

bool operator==(const SweepAxis& a, const SweepAxis& b) {
  if (a.size_ != b.size_) return false;
  if (a.segments_ == b.segments_) return true;
  // Equal values can be split differently: 1, 2, 4, 6 appended singly gives 1, 2 and 4, 6, but 1
  // followed by the segment 2, 4, 6 stays 1 and 2, 4, 6.
  return std::equal(a.begin(), a.end(), b.begin());
}
