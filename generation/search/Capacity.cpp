#include "generation/search/Capacity.hpp"

#include <algorithm>
#include <stdexcept>

namespace generation::search {

namespace {

int capacityOf(const Problem& problem, int resource) {
    if (problem.capacity.empty())
        return 1;
    return std::max(problem.capacity.at(static_cast<std::size_t>(resource)), 1);
}

} // namespace

bool needsLowering(const Problem& problem) {
    if (std::any_of(problem.capacity.begin(), problem.capacity.end(), [](int c) { return c > 1; }))
        return true;
    for (const Item& item : problem.items)
        for (const Option& option : item.options)
            for (const Part& part : option.parts)
                for (const Placement& placement : part.placements)
                    if (!placement.choices.empty())
                        return true;
    return false;
}

LoweredProblem::LoweredProblem(const Problem& problem)
    : m_source(problem) {
    if (!problem.capacity.empty() && problem.capacity.size() != problem.resources.size())
        throw std::invalid_argument("capacity not given for every resource");
    m_lowered.mode = problem.mode;
    m_lowered.teachers = problem.teachers;
    m_lowered.weights = problem.weights;
    m_lowered.dayLimits = problem.dayLimits;
    m_lowered.slotSpans = problem.slotSpans;
    m_lowered.required = problem.required;
    for (std::size_t r = 0; r < problem.resources.size(); ++r) {
        m_firstSeat.push_back(static_cast<int>(m_lowered.resources.size()));
        m_lowered.resources.insert(m_lowered.resources.end(),
                                   static_cast<std::size_t>(capacityOf(problem, static_cast<int>(r))),
                                   problem.resources[r]);
    }
    m_firstSeat.push_back(static_cast<int>(m_lowered.resources.size()));
    std::vector<int> taken(problem.resources.size(), 0);
    for (const int r : problem.fixedResources) {
        if (r < 0 || r >= static_cast<int>(problem.resources.size()))
            throw std::invalid_argument("fixed resource out of range");
        if (taken[r] < capacityOf(problem, r))
            m_lowered.fixedResources.push_back(m_firstSeat[r] + taken[r]++);
    }
    m_ways.resize(problem.items.size());
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const Item& item = problem.items[i];
        Item target = item;
        for (std::size_t o = 0; o < item.options.size(); ++o) {
            m_ways[i].emplace_back();
            for (std::size_t p = 0; p < item.options[o].parts.size(); ++p)
                lowerPart(item.options[o].parts[p], target.options[o].parts[p], m_ways[i][o].emplace_back());
        }
        m_lowered.items.push_back(std::move(target));
    }
}

void LoweredProblem::lowerPart(const Part& source, Part& target, std::vector<Way>& ways) const {
    target.placements.clear();
    for (std::size_t q = 0; q < source.placements.size(); ++q) {
        const Placement& placement = source.placements[q];
        const std::vector<Choice>& choices = placement.choices;
        // Every way of taking one alternative of each choice, first alternatives first.
        std::vector<std::vector<int>> picks{{}};
        for (const Choice& choice : choices) {
            std::vector<std::vector<int>> longer;
            for (const std::vector<int>& prefix : picks)
                for (std::size_t a = 0; a < choice.alternatives.size(); ++a) {
                    longer.push_back(prefix);
                    longer.back().push_back(static_cast<int>(a));
                }
            picks = std::move(longer);
            if (static_cast<int>(picks.size()) > kMaxWaysPerPlacement)
                throw std::invalid_argument("a placement has too many ways to take its resources");
        }
        for (const std::vector<int>& pick : picks) {
            std::vector<int> needs = placement.resources;
            for (std::size_t c = 0; c < pick.size(); ++c) {
                const std::vector<int>& alternative = choices[c].alternatives[pick[c]];
                needs.insert(needs.end(), alternative.begin(), alternative.end());
            }
            for (const int r : needs)
                if (r < 0 || r >= static_cast<int>(m_source.resources.size()))
                    throw std::invalid_argument("placement resource out of range");
            // Every way of giving each need a seat of its resource, distinct seats for a resource needed twice,
            // lowest seats first.
            std::vector<std::vector<int>> seatings{{}};
            for (const int r : needs) {
                std::vector<std::vector<int>> longer;
                for (const std::vector<int>& prefix : seatings)
                    for (int seat = m_firstSeat[r]; seat < m_firstSeat[r + 1]; ++seat)
                        if (std::find(prefix.begin(), prefix.end(), seat) == prefix.end()) {
                            longer.push_back(prefix);
                            longer.back().push_back(seat);
                        }
                seatings = std::move(longer);
                if (static_cast<int>(seatings.size() * picks.size()) > kMaxWaysPerPlacement)
                    throw std::invalid_argument("a placement has too many ways to take its resources");
            }
            for (std::vector<int>& seats : seatings) {
                Placement lowered = placement;
                lowered.resources = seats;
                lowered.choices.clear();
                target.placements.push_back(std::move(lowered));
                ways.push_back({static_cast<int>(q), pick, std::move(seats)});
            }
        }
    }
}

Assignment LoweredProblem::lower(const Assignment& start) const {
    if (start.items.size() != m_source.items.size())
        throw std::invalid_argument("start assignment does not match the problem");
    std::vector<char> taken(m_lowered.resources.size(), 0);
    for (const int seat : m_lowered.fixedResources)
        taken[seat] = 1;
    Assignment lowered = emptyAssignment(m_lowered);
    const auto lowerItem = [&](std::size_t i) {
        const ItemChoice& choice = start.items[i];
        if (choice.option >= static_cast<int>(m_ways[i].size()) ||
            choice.placements.size() != m_ways[i][choice.option].size())
            throw std::invalid_argument("start assignment uses an unknown option");
        ItemChoice target{choice.option, {}};
        std::vector<int> seats;
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            const std::vector<Way>& ways = m_ways[i][choice.option][p];
            const auto way = std::find_if(ways.begin(), ways.end(), [&](const Way& w) {
                return w.placement == choice.placements[p] &&
                       std::none_of(w.seats.begin(), w.seats.end(), [&](int seat) { return taken[seat] != 0; });
            });
            if (way == ways.end()) {
                if (m_source.items[i].fixed)
                    throw std::invalid_argument("start assignment holds a resource beyond its capacity");
                for (const int seat : seats)
                    taken[seat] = 0;
                return;
            }
            for (const int seat : way->seats) {
                taken[seat] = 1;
                seats.push_back(seat);
            }
            target.placements.push_back(static_cast<int>(way - ways.begin()));
        }
        lowered.items[i] = std::move(target);
    };
    for (const bool locked : {true, false})
        for (std::size_t i = 0; i < start.items.size(); ++i)
            if (start.items[i].placed() && m_source.items[i].fixed == locked)
                lowerItem(i);
    return lowered;
}

Assignment LoweredProblem::raise(const Assignment& lowered, std::vector<std::vector<std::vector<int>>>& chosen) const {
    Assignment raised = emptyAssignment(m_source);
    chosen.assign(m_source.items.size(), {});
    for (std::size_t i = 0; i < lowered.items.size(); ++i) {
        const ItemChoice& choice = lowered.items[i];
        if (!choice.placed())
            continue;
        ItemChoice target{choice.option, {}};
        for (std::size_t p = 0; p < choice.placements.size(); ++p) {
            const Way& way = m_ways[i][choice.option][p][choice.placements[p]];
            target.placements.push_back(way.placement);
            chosen[i].push_back(way.picks);
        }
        raised.items[i] = std::move(target);
    }
    return raised;
}

} // namespace generation::search
