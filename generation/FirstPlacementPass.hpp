#pragma once

#include <optional>
#include <vector>

#include "generation/GenerationOptions.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// The greedy first pass: a row cursor walks each class grid while an item cursor walks the class's pending items;
// an item is written where it fits at the cursor row. NÃO GEMINADA first places pairs (10 repetitions over the
// grid), then both modes place single-day blocks (5 repetitions).
class FirstPlacementPass {
public:
    FirstPlacementPass(TimetableState& state, const GenerationOptions& options);
    void run();

private:
    struct Cursor {
        int row = 0; // 0 is the header row, slot row s is s + 1
        int rows = 1;
        void next() { row = row < rows - 1 ? row + 1 : row; }
        bool atEnd() const { return row == rows - 1; }
        bool onHeader() const { return row == 0; }
        int slot() const { return row - 1; }
    };

    enum class StepResult { Placed, SkipItem, NextRow };

    void placePairs(int grid);
    void placeBlocks(int grid);
    bool placePairStep(int item, Cursor& cursor);
    StepResult placeBlockStep(int item, Cursor& cursor);
    std::optional<std::vector<CellRef>> fitAt(int item, ShapeOption option, int slotRow) const;
    void nextRowOrFirst(int grid, Cursor& cursor) const;
    std::vector<int> pendingOf(int grid) const;
    bool allPlaced(const std::vector<int>& items) const;
    void report() const;

    TimetableState& m_state;
    const GenerationOptions& m_options;
};

} // namespace generation
