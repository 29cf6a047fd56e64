#include "generation/TimeLine.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace generation {

std::optional<int> minutesOf(std::string_view hhmm) {
    if (hhmm.size() != 5 || hhmm[2] != ':')
        return std::nullopt;
    for (const std::size_t i : {0U, 1U, 3U, 4U})
        if (hhmm[i] < '0' || hhmm[i] > '9')
            return std::nullopt;
    const int hours = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
    const int minutes = (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

std::optional<Interval> intervalOf(std::string_view slotText) {
    if (slotText.size() != 13 || slotText.substr(5, 3) != " - ")
        return std::nullopt;
    const std::optional<int> start = minutesOf(slotText.substr(0, 5));
    const std::optional<int> end = minutesOf(slotText.substr(8, 5));
    if (!start || !end || *end <= *start)
        return std::nullopt;
    return Interval{*start, *end};
}

bool slotsOverlap(std::string_view a, std::string_view b) {
    const std::optional<Interval> x = intervalOf(a);
    const std::optional<Interval> y = intervalOf(b);
    if (!x || !y)
        return a == b;
    return overlaps(*x, *y);
}

bool sameSlot(std::string_view a, std::string_view b) {
    const std::optional<Interval> x = intervalOf(a);
    const std::optional<Interval> y = intervalOf(b);
    if (!x || !y)
        return a == b;
    return *x == *y;
}

TimeLine::TimeLine(const std::vector<std::string>& slotTexts) {
    std::vector<std::optional<Interval>> spans;
    std::set<int> cuts;
    std::map<std::string, int> textAtoms; // of the texts that are no interval
    for (const std::string& text : slotTexts) {
        spans.push_back(intervalOf(text));
        if (spans.back()) {
            cuts.insert(spans.back()->start);
            cuts.insert(spans.back()->end);
        }
    }
    // Atoms are numbered as the slots first reach them, so that slot k is atom k when no two slots overlap.
    std::map<Interval, int,
             decltype([](Interval a, Interval b) { return a.start != b.start ? a.start < b.start : a.end < b.end; })>
        atomIds;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const std::optional<Interval>& span = spans[k];
        std::vector<int>& atoms = m_atomsOfSlot.emplace_back();
        if (!span) {
            const auto [found, added] = textAtoms.try_emplace(slotTexts[k], m_atoms);
            m_atoms += added ? 1 : 0;
            atoms.push_back(found->second);
            continue;
        }
        for (auto cut = cuts.find(span->start); *cut < span->end; ++cut) {
            const Interval piece{*cut, *std::next(cut)};
            const auto [found, added] = atomIds.try_emplace(piece, m_atoms);
            m_atoms += added ? 1 : 0;
            atoms.push_back(found->second);
        }
    }
}

bool TimeLine::overlap(int slotA, int slotB) const {
    for (const int atom : m_atomsOfSlot[slotA])
        if (std::find(m_atomsOfSlot[slotB].begin(), m_atomsOfSlot[slotB].end(), atom) != m_atomsOfSlot[slotB].end())
            return true;
    return false;
}

} // namespace generation
