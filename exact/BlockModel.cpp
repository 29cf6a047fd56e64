#include "exact/BlockModel.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace exact {

using namespace generation::search;

bool BlockModel::Key::operator<(const Key& other) const {
    const auto timeTuple = [](const std::vector<LessonTime>& times) {
        std::vector<std::tuple<int, int, int>> tuples;
        for (const LessonTime& time : times)
            tuples.emplace_back(time.day, time.track, time.slot);
        return tuples;
    };
    if (lessons != other.lessons)
        return lessons < other.lessons;
    if (resources != other.resources)
        return resources < other.resources;
    return timeTuple(times) < timeTuple(other.times);
}

BlockModel::Key BlockModel::keyOf(int lessons, const Placement& placement) {
    Key key{lessons, placement.resources, placement.times};
    std::sort(key.resources.begin(), key.resources.end());
    return key;
}

BlockModel::BlockModel(const Problem& problem, const Assignment& given, const std::vector<ItemRule>& rules, Mip& mip)
    : m_problem(problem)
    , m_given(given)
    , m_rules(rules)
    , m_blockOfKey(problem.items.size())
    , m_placedColumn(problem.items.size(), -1) {
    std::set<int> taken(problem.fixedResources.begin(), problem.fixedResources.end());
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const ItemChoice& choice = given.items[i];
        if (m_rules[i] != ItemRule::Leave || !choice.placed())
            continue;
        const Option& option = problem.items[i].options[choice.option];
        for (std::size_t p = 0; p < option.parts.size(); ++p) {
            const auto& resources = option.parts[p].placements[choice.placements[p]].resources;
            taken.insert(resources.begin(), resources.end());
        }
    }
    std::map<int, Mip::Terms> users; // resource -> blocks
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        if (m_rules[i] == ItemRule::Leave)
            continue;
        const Item& item = problem.items[i];
        Mip::Terms sum;
        for (const Option& option : item.options)
            for (const Part& part : option.parts)
                for (const Placement& placement : part.placements) {
                    if (std::any_of(placement.resources.begin(), placement.resources.end(),
                                    [&](int r) { return taken.count(r) > 0; }))
                        continue;
                    Key key = keyOf(part.lessons, placement);
                    if (m_blockOfKey[i].count(key) > 0)
                        continue;
                    const int column = mip.addBinary(0.0);
                    m_blockOfKey[i].emplace(std::move(key), static_cast<int>(m_blocks.size()));
                    m_blocks.push_back({static_cast<int>(i), column, &placement, part.lessons});
                    sum.emplace_back(column, part.lessons);
                    for (int r : placement.resources)
                        users[r].emplace_back(column, 1.0);
                }
        if (m_rules[i] == ItemRule::Choose) {
            m_placedColumn[i] = mip.addBinary(0.0);
            sum.emplace_back(m_placedColumn[i], -item.lessons);
            mip.addRow(sum, 0.0, 0.0);
        } else {
            mip.addRow(sum, item.lessons, item.lessons);
        }
    }
    for (const auto& [resource, terms] : users)
        if (terms.size() > 1)
            mip.addRow(terms, -1e30, 1.0);
}

bool BlockModel::setValues(int item, const ItemChoice& choice, std::vector<double>& values) const {
    if (m_placedColumn[item] >= 0)
        values[m_placedColumn[item]] = choice.placed() ? 1.0 : 0.0;
    if (!choice.placed())
        return m_rules[item] == ItemRule::Choose;
    const Option& option = m_problem.items[item].options[choice.option];
    for (std::size_t p = 0; p < option.parts.size(); ++p) {
        const auto found =
            m_blockOfKey[item].find(keyOf(option.parts[p].lessons, option.parts[p].placements[choice.placements[p]]));
        if (found == m_blockOfKey[item].end())
            return false;
        values[m_blocks[found->second].column] = 1.0;
    }
    return true;
}

std::optional<ItemChoice> BlockModel::choiceOf(int item, const std::vector<double>& values) const {
    std::vector<const Block*> chosen;
    for (const auto& [key, index] : m_blockOfKey[item])
        if (values[m_blocks[index].column] > 0.5)
            chosen.push_back(&m_blocks[index]);
    if (chosen.empty())
        return ItemChoice{};
    const Item& source = m_problem.items[item];
    for (std::size_t o = 0; o < source.options.size(); ++o) {
        const Option& option = source.options[o];
        if (option.parts.size() != chosen.size())
            continue;
        ItemChoice choice{static_cast<int>(o), std::vector<int>(option.parts.size(), -1)};
        bool complete = true;
        for (const Block* block : chosen) {
            const Key wanted = keyOf(block->lessons, *block->placement);
            bool found = false;
            for (std::size_t p = 0; p < option.parts.size() && !found; ++p) {
                const Part& part = option.parts[p];
                if (choice.placements[p] >= 0 || part.lessons != block->lessons)
                    continue;
                for (std::size_t k = 0; k < part.placements.size() && !found; ++k)
                    if (keyOf(part.lessons, part.placements[k]) == wanted) {
                        choice.placements[p] = static_cast<int>(k);
                        found = true;
                    }
            }
            complete = complete && found;
        }
        if (complete)
            return choice;
    }
    return std::nullopt;
}

std::optional<Assignment> BlockModel::assignmentOf(const std::vector<double>& values) const {
    Assignment assignment = m_given;
    for (std::size_t i = 0; i < m_problem.items.size(); ++i) {
        if (m_rules[i] == ItemRule::Leave)
            continue;
        auto choice = choiceOf(static_cast<int>(i), values);
        if (!choice)
            return std::nullopt;
        assignment.items[i] = std::move(*choice);
    }
    return assignment;
}

} // namespace exact
