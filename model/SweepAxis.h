// The values of one sweep input, held as arithmetic runs rather than one by
// one: a range of a million values costs as much memory as a single value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

// Count values From, From + Step, From + 2 Step, ... A single value is a
// segment of count 1 (its step 0).
struct SweepSegment {
  int32_t From = 0;
  int32_t Step = 0;
  uint64_t Count = 0;
  // The value at `offset`, 0 to Count - 1.
  int32_t At(uint64_t offset) const {
    return static_cast<int32_t>(From + static_cast<int64_t>(Step) * static_cast<int64_t>(offset));
  }
  int32_t Last() const { return At(Count - 1); }
  bool operator==(const SweepSegment&) const = default;
};

// An ordered list of values as segments. Appending merges a value or segment
// that continues the last segment's steps, so "1,2,3" is one segment.
// Equality compares the values, whatever their segments.
class SweepAxis {
 public:
  // The values in order, computed on the way.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int32_t;

    Iterator() = default;
    int32_t operator*() const { return (*segments_)[segment_].At(offset_); }
    Iterator& operator++() {
      if (++offset_ == (*segments_)[segment_].Count) {
        ++segment_;
        offset_ = 0;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return segment_ == other.segment_ && offset_ == other.offset_;
    }

   private:
    friend class SweepAxis;
    Iterator(const std::vector<SweepSegment>* segments, size_t segment, uint64_t offset)
        : segments_(segments), segment_(segment), offset_(offset) {}
    const std::vector<SweepSegment>* segments_ = nullptr;
    size_t segment_ = 0;
    uint64_t offset_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = int32_t;

  SweepAxis() = default;
  SweepAxis(std::initializer_list<int32_t> values);
  SweepAxis(const std::vector<int32_t>& values);  // NOLINT: a plain list of values converts
  // Appends each segment in turn (see Append).
  static SweepAxis FromSegments(const std::vector<SweepSegment>& segments);

  // Appends one value.
  void Append(int32_t value) { Append(SweepSegment{value, 0, 1}); }
  // Appends a segment's values; one of count 0 adds nothing. Throws
  // std::out_of_range when a value of the segment lies outside int32_t, and
  // std::length_error when the axis would hold more than 2^64 - 1 values.
  void Append(SweepSegment segment);

  // The number of values.
  uint64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The value at `index`, 0 to Size() - 1, by a binary search of the segments.
  int32_t operator[](uint64_t index) const;
  // The same, throwing std::out_of_range for an index past the end.
  int32_t At(uint64_t index) const;
  // The first and the last value; the axis must not be empty.
  int32_t Front() const { return segments_.front().From; }
  int32_t Back() const { return segments_.back().Last(); }

  // The values in order, for range-for and the standard algorithms.
  Iterator begin() const { return {&segments_, 0, 0}; }
  Iterator end() const { return {&segments_, segments_.size(), 0}; }
  // An iterator at the value at `index` (end() for Size()).
  Iterator IteratorAt(uint64_t index) const;

  const std::vector<SweepSegment>& Segments() const { return segments_; }
  // The memory the axis holds beyond its own object.
  size_t HeldBytes() const;

  friend bool operator==(const SweepAxis& a, const SweepAxis& b);

 private:
  // The segment holding `index` (< Size()).
  size_t SegmentOf(uint64_t index) const;

  std::vector<SweepSegment> segments_;
  std::vector<uint64_t> ends_;  // the index just past each segment's last value
  uint64_t size_ = 0;
};
