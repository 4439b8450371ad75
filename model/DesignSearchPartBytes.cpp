/*
 * Writes a search part as a mark and then its values in a fixed order, and reads it back by
 * consuming the same order from the front. Put copies each value's raw memory without conversion,
 * so both ends must share byte order and number formats. Writer and reader spell out the layout
 * separately: a field added, moved or retyped in one needs the same change in the other, and a new
 * mark.
 */
#include "model/DesignSearchPartBytes.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace {

// The layout's mark, changed whenever the layout changes.
constexpr std::string_view Mark = "design-search-part 1\n";

template <class T>
void Put(std::string& out, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

void PutDesigns(std::string& out, const std::vector<DesignCandidate>& designs) {
  // The count is 64 bits whatever the width of size_t, so that 32-bit and 64-bit builds agree.
  Put<uint64_t>(out, designs.size());
  for (const DesignCandidate& c : designs) {
    Put(out, c.SweepIndex);
    Put(out, c.VolumeFlow);
    Put(out, c.PumpPower);
    Put(out, c.OperatingSuperheat);
    Put(out, c.ChfMargin);
    Put<uint8_t>(out, c.Pareto ? 1 : 0);
  }
}

[[noreturn]] void Refuse() { throw std::invalid_argument("not a design search part"); }

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <class T>
  T Get() {
    if (bytes_.size() < sizeof(T)) Refuse();
    T value;
    // Values follow each other without padding, so one may start at an address its type could not
    // be read from directly.
    std::memcpy(&value, bytes_.data(), sizeof(T));
    bytes_.remove_prefix(sizeof(T));
    return value;
  }

  bool Flag() {
    const uint8_t b = Get<uint8_t>();
    if (b > 1) Refuse();
    return b == 1;
  }

  std::vector<DesignCandidate> Designs() {
    const uint64_t count = Get<uint64_t>();
    constexpr size_t Each = sizeof(uint64_t) + 4 * sizeof(double) + 1;
    // One design takes 8 + 4 * 8 + 1 = 41 bytes, so with 100 bytes left a count above 2 is refused
    // before the vector is sized from it. Dividing avoids the overflow that count * Each could
    // have.
    if (count > bytes_.size() / Each) Refuse();
    std::vector<DesignCandidate> designs(count);
    for (DesignCandidate& c : designs) {
      c.SweepIndex = Get<uint64_t>();
      c.VolumeFlow = Get<double>();
      c.PumpPower = Get<double>();
      c.OperatingSuperheat = Get<double>();
      c.ChfMargin = Get<double>();
      c.Pareto = Flag();
    }
    return designs;
  }

  bool Done() const { return bytes_.empty(); }
  bool Skip(std::string_view text) {
    // substr stops at the end of the bytes, so input shorter than the text compares unequal and
    // nothing is consumed.
    if (bytes_.substr(0, text.size()) != text) return false;
    bytes_.remove_prefix(text.size());
    return true;
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::string DesignSearchPartBytes(const DesignSearchPart& part) {
  std::string out(Mark);
  for (const uint64_t n : {part.Counts.Combinations, part.Counts.Accepted, part.Counts.Meeting,
                           part.Counts.FailedMargin, part.Counts.FailedWall, part.Counts.Faulted})
    Put(out, n);
  Put<uint8_t>(out, part.MissFound ? 1 : 0);
  Put(out, part.MissChf);
  Put(out, part.MissIndex);
  Put<uint8_t>(out, part.Cancelled ? 1 : 0);
  PutDesigns(out, part.Top);
  PutDesigns(out, part.Front);
  return out;
}

DesignSearchPart ReadDesignSearchPart(std::string_view bytes) {
  Reader in(bytes);
  if (!in.Skip(Mark)) Refuse();
  DesignSearchPart part;
  for (uint64_t* n : {&part.Counts.Combinations, &part.Counts.Accepted, &part.Counts.Meeting,
                      &part.Counts.FailedMargin, &part.Counts.FailedWall, &part.Counts.Faulted})
    *n = in.Get<uint64_t>();
  part.MissFound = in.Flag();
  part.MissChf = in.Get<double>();
  part.MissIndex = in.Get<uint64_t>();
  part.Cancelled = in.Flag();
  part.Top = in.Designs();
  part.Front = in.Designs();
  if (!in.Done()) Refuse();
  return part;
}
