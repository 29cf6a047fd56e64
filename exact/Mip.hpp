#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generation/search/ExactSolver.hpp"

namespace exact {

using Limits = generation::search::ExactLimits;

// A mixed integer programme, built column by column and row by row, solved by CBC (one thread, no output).
class Mip {
public:
    using Terms = std::vector<std::pair<int, double>>; // column, coefficient

    int addColumn(double lower, double upper, double objective, bool integer);
    int addBinary(double objective) { return addColumn(0.0, 1.0, objective, true); }
    void addRow(const Terms& terms, double lower, double upper);
    void addObjective(int column, double coefficient) { m_objective[column] += coefficient; }
    void setMaximize(bool maximize) { m_maximize = maximize; }
    // A feasible solution to start from (a value per column); the solver keeps it when it finds nothing better.
    void setStart(std::vector<double> values) { m_start = std::move(values); }

    int columns() const { return static_cast<int>(m_lower.size()); }
    int rows() const { return static_cast<int>(m_rowLower.size()); }
    // The objective at the given values.
    double objectiveAt(const std::vector<double>& values) const;

    struct Solution {
        bool feasible = false; // values hold a solution
        bool optimal = false;  // proved optimal
        bool infeasible = false;
        double objective = 0.0;
        double bound = 0.0; // no solution is better: a lower bound when minimising, an upper one when maximising
        std::vector<double> values;
    };
    Solution solve(const Limits& limits) const;
    // The optimum of the linear relaxation (no column integer); nothing when not solved.
    std::optional<double> relaxation(const Limits& limits) const;
    // The least objective with the integer columns at the given values (the others free); nothing when they
    // break a row.
    // The values are completed with the continuous columns' values.
    std::optional<double> objectiveWithIntegers(std::vector<double>& values) const;
    // The programme in CPLEX LP format; false when the file cannot be written.
    bool writeLp(const std::string& path) const;

private:
    struct Loaded;
    struct ColumnMajor {
        std::vector<int> starts; // CoinBigIndex is int in Debian's build
        std::vector<int> indices;
        std::vector<double> values;
    };
    ColumnMajor columnMajor() const;
    Loaded load(bool integers = true) const;
    std::optional<double> linear(const std::vector<double>* fixed, std::vector<double>& values, double seconds) const;
    Solution solveOnce(const Limits& limits, bool preprocess, bool integers) const;

    std::vector<double> m_lower, m_upper, m_objective;
    std::vector<char> m_integer;
    std::vector<std::vector<std::pair<int, double>>> m_columnEntries; // per column: row, coefficient
    std::vector<double> m_rowLower, m_rowUpper;
    std::vector<double> m_start;
    bool m_maximize = false;
};

} // namespace exact
