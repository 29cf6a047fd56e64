#pragma once

#include <map>
#include <optional>
#include <vector>

#include "generation/search/Problem.hpp"

#include "exact/Mip.hpp"

namespace exact {

// What the programme does with an item of the problem.
enum class ItemRule : unsigned char {
    Leave,  // not in the programme: as the given timetable has it (its resources taken when placed)
    Place,  // placed, in any of its ways
    Choose, // placed or not (a binary column says which)
};

// The items of a search problem as blocks in a programme: every distinct placement of one of an item's parts (the
// same lessons, resources and times, whichever option or part offers it) is one binary column; an item is placed
// when its blocks add up to its lessons. Blocks that share a resource exclude each other, and blocks on a resource
// already taken (the problem's fixed resources, the placed items left out) are not offered. In the modes' problems
// every mix of blocks that adds up on distinct days is one of the item's options, so the programme is exact.
class BlockModel {
public:
    BlockModel(const generation::search::Problem& problem, const generation::search::Assignment& given,
               const std::vector<ItemRule>& rules, Mip& mip);

    struct Block {
        int item = 0;
        int column = 0;
        const generation::search::Placement* placement = nullptr;
        int lessons = 0;
    };
    const std::vector<Block>& blocks() const { return m_blocks; }
    // Per item: its column when it may stay out, -1 otherwise.
    int placedColumn(int item) const { return m_placedColumn[item]; }
    bool inModel(int item) const { return m_rules[item] != ItemRule::Leave; }

    // The given choice of an item as column values (into values, sized to the programme); false when one of its
    // placements is no block of the programme.
    bool setValues(int item, const generation::search::ItemChoice& choice, std::vector<double>& values) const;
    // The item's choice from a solution's values; nothing when the blocks chosen form none of its options.
    std::optional<generation::search::ItemChoice> choiceOf(int item, const std::vector<double>& values) const;
    // The solution as an assignment: the items left out as given. Nothing when an item's blocks form no option.
    std::optional<generation::search::Assignment> assignmentOf(const std::vector<double>& values) const;

private:
    struct Key {
        int lessons = 0;
        std::vector<int> resources; // sorted
        std::vector<generation::search::LessonTime> times;
        friend bool operator==(const Key&, const Key&) = default;
        bool operator<(const Key& other) const;
    };
    static Key keyOf(int lessons, const generation::search::Placement& placement);

    const generation::search::Problem& m_problem;
    const generation::search::Assignment& m_given;
    std::vector<ItemRule> m_rules;
    std::vector<Block> m_blocks;
    std::vector<std::map<Key, int>> m_blockOfKey; // per item: key -> into m_blocks
    std::vector<int> m_placedColumn;
};

} // namespace exact
