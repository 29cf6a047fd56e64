#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace generation {

// A slot as a span of its day: minutes since midnight, from start (included) to end (excluded).
struct Interval {
    int start = 0;
    int end = 0;
    friend bool operator==(const Interval&, const Interval&) = default;
};

// "HH:mm" as minutes since midnight; nothing for any other text.
std::optional<int> minutesOf(std::string_view hhmm);
// "HH:mm - HH:mm" as an interval; nothing for any other text or when it does not end after it starts.
std::optional<Interval> intervalOf(std::string_view slotText);
// Whether two spans share a minute (one ending as the other starts do not).
inline bool overlaps(Interval a, Interval b) {
    return a.start < b.end && b.start < a.end;
}
// Whether two slot texts share a minute; a text that is no interval overlaps only a text equal to it.
bool slotsOverlap(std::string_view a, std::string_view b);
// Whether two slot texts are the same span of the day (a text that is no interval: the same text).
bool sameSlot(std::string_view a, std::string_view b);

// The school's day as one time line. Every slot of every shift is cut at every start and end of every other slot
// into pieces ("atoms"): a slot covers one or more atoms and two slots overlap exactly when they share one, whatever
// shift they belong to. A teacher busy in a slot is busy in each of its atoms, so a lesson of the afternoon shift
// that starts while the morning one still runs clashes with the morning lesson it overlaps. When no two slots
// overlap, slot k is exactly atom k. A text that is no interval is an atom of its own.
class TimeLine {
public:
    TimeLine() = default;
    // The slots by id: slotTexts[k] is slot k.
    explicit TimeLine(const std::vector<std::string>& slotTexts);

    int atoms() const { return m_atoms; }
    const std::vector<int>& atomsOf(int slot) const { return m_atomsOfSlot[slot]; }
    bool overlap(int slotA, int slotB) const;

private:
    int m_atoms = 0;
    std::vector<std::vector<int>> m_atomsOfSlot;
};

} // namespace generation
