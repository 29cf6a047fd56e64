#pragma once

#include <chrono>
#include <cstdint>

#include "generation/search/FlatProblem.hpp"
#include "generation/search/Solver.hpp"

namespace generation::search {

// Lowers the quality cost of a timetable without placing fewer lessons: simulated annealing over timetables in
// which lessons may clash for a while (a clash weighs more than any quality criterion). A move re-places one block,
// swaps two blocks of a class, trades two singles of an item for a double that the class's neighbouring block makes
// room for, or rebuilds an item in another split (more or fewer doubles); the blocks it then clashes with move, one
// after the other, to their cheapest places (a short ejection chain). Items left pending stay pending, and only
// clash-free timetables replace the best one, so the result keeps the start's lessons and never costs more. Items
// marked fixed never move. Bounded by moves (the same problem and start give the same result); the deadline and the
// stop flag only cut it short.
class QualitySearch {
public:
    QualitySearch(const FlatProblem& flat, const Settings& settings);

    struct Outcome {
        Assignment assignment;
        int placedLessons = 0;
        QualityCost quality;
        std::uint64_t iterations = 0;
        bool stopped = false; // by the deadline or the stop flag
    };
    // The moves a run of the given seconds has (by the school's size and the seconds).
    static std::uint64_t budgetOf(const FlatProblem& flat, double seconds);
    // The start must be clash-free and use usable placements only.
    Outcome run(const Assignment& start, std::chrono::steady_clock::time_point deadline);

    // The criteria's counts of an assignment as the moves keep them, its placements added one by one; each block
    // is then taken out and probed before it goes back, and probesAgree tells whether every probe foretold the
    // change its adding made. For the tests of the cost terms; call it on a fresh QualitySearch.
    struct Bookkeeping {
        QualityCost cost;
        bool probesAgree = true;
    };
    Bookkeeping bookkeeping(const Assignment& assignment);

private:
    static constexpr int kPartSlots = 64; // parts of one item the holder codes tell apart

    void load(const Assignment& start);
    // Adds (sign +1) or takes away (-1) the lessons of a placement of the item's part p.
    void addPlacement(int item, int part, int placement, int sign);
    void setChoice(int item, int option, const std::vector<int>& placements);
    void clearChoice(int item);
    long objective() const;
    int quality() const;
    void keepIfBest();
    void restoreBest();
    void remember(int item); // the item's choice before the move, once per move
    void undo();
    void movePart(int item, int part, int placement);
    // Moves: each returns false when it found nothing to try (the state is unchanged then).
    bool moveBlock(int item);
    bool swapBlocks(int item);
    bool makeDouble(int item);
    bool rebuild(int item);
    // Moves the blocks that clash with the last moved one to their cheapest places, one after the other.
    void repair(int item, int part);
    int bestPlacement(int item, int part);
    // What adding the placement would add to the objective, the state unchanged; once sure that it adds at least
    // `atLeast`, a figure not below it.
    long probeDelta(int item, int placement, long atLeast) const;
    int placementAt(int part, int cell) const;
    // The rules on a teacher's day: the day's counts with the extra lessons (track, slot) added, the cached counts
    // of the days whose bits are set brought up to date, and what adding the placement would add to them, weighed.
    cost::DayCounts countDay(int teacher, int day, const LessonTime* extra, int extras) const;
    void refreshDays(int teacher, unsigned days);
    long dayRulesDelta(int teacher, const FlatProblem::Placement& q) const;
    int firstCell(int placement) const;
    std::uint64_t next();
    void report(bool force);

    const FlatProblem& m_flat;
    const Problem& m_problem;
    const Settings& m_settings;
    std::uint64_t m_random;

    long m_heaviest = 1; // weight of the heaviest criterion
    long m_clashWeight = 0;
    // The moving timetable: the choice of every item and what it takes.
    std::vector<int> m_option; // global option, -1 pending
    std::vector<std::vector<int>> m_placements;
    std::vector<int> m_occupancy; // per resource
    long m_clashes = 0;
    int m_placed = 0;
    // Quality counters.
    int m_tracks = 0;
    int m_slots = 0;
    std::vector<std::uint8_t> m_lessonsAt; // teacher, day, track, slot
    std::vector<std::uint64_t> m_mask;     // teacher, day, track: slots taken
    std::vector<std::uint8_t> m_taken;     // teacher, day, track: bits of the mask
    std::vector<int> m_lessonsOfDay;       // teacher, day
    std::vector<int> m_days;               // teacher: days with lessons
    std::vector<int> m_doubles;            // item
    int m_gaps = 0;
    int m_daysOff = 0;
    int m_missing = 0;
    int m_undesirable = 0;
    // The rules on the teachers' days (Problem::dayLimits), when there are any.
    bool m_dayRules = false;
    std::vector<LessonTime> m_dayOrder;       // every (track, slot) of a day, by start (LessonTime::day unused)
    std::vector<cost::DayCounts> m_dayCounts; // teacher, day
    std::vector<int> m_restShort;             // teacher, day: hours short of the rest before the next day
    int m_overDay = 0;
    int m_overRow = 0;
    int m_shortDay = 0;
    int m_rest = 0;
    int m_avoided = 0;

    std::vector<std::vector<int>> m_holders; // per resource: item * kPartSlots + part
    std::vector<std::uint64_t> m_remembered; // per item: the move that remembered it
    std::uint64_t m_move = 0;
    std::vector<std::pair<int, std::pair<int, std::vector<int>>>> m_undo; // item, its option and placements
    int m_chainLength = 6;
    std::vector<int> m_optionDoubles; // per option: its blocks of two lessons
    std::vector<int> m_movable;       // items the moves pick from
    bool m_makesDoubles = false;      // the split is free and some movable item asks for doubles
    FlatProblem::Clusters m_classes;
    std::vector<int> m_scratch;
    std::vector<std::pair<std::uint64_t, int>> m_cellIndex; // (item, lessons, first cell) -> local placement, sorted

    int m_bestPlaced = -1;
    int m_bestQuality = 0;
    std::vector<int> m_bestOption;
    std::vector<std::vector<int>> m_bestPlacements;
    ProgressThrottle m_report;
};

} // namespace generation::search
