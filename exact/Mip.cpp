#include "exact/Mip.hpp"

#include <Cbc_C_Interface.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace exact {

struct Mip::Loaded {
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model{Cbc_newModel(), Cbc_deleteModel};
};

int Mip::addColumn(double lower, double upper, double objective, bool integer) {
    m_lower.push_back(lower);
    m_upper.push_back(upper);
    m_objective.push_back(objective);
    m_integer.push_back(integer ? 1 : 0);
    m_columnEntries.emplace_back();
    return columns() - 1;
}

void Mip::addRow(const Terms& terms, double lower, double upper) {
    const int row = rows();
    m_rowLower.push_back(lower);
    m_rowUpper.push_back(upper);
    for (const auto& [column, coefficient] : terms)
        if (coefficient != 0.0)
            m_columnEntries[column].emplace_back(row, coefficient);
}

double Mip::objectiveAt(const std::vector<double>& values) const {
    double sum = 0.0;
    for (std::size_t c = 0; c < values.size() && c < m_objective.size(); ++c)
        sum += m_objective[c] * values[c];
    return sum;
}

Mip::Loaded Mip::load() const {
    Loaded loaded;
    Cbc_Model* model = loaded.model.get();
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> indices;
    std::vector<double> values;
    for (const auto& entries : m_columnEntries) {
        std::vector<std::pair<int, double>> sorted = entries;
        std::sort(sorted.begin(), sorted.end());
        // A column that names a row twice adds the coefficients.
        for (const auto& [row, coefficient] : sorted) {
            if (!indices.empty() && static_cast<CoinBigIndex>(indices.size()) > starts.back() &&
                indices.back() == row) {
                values.back() += coefficient;
                continue;
            }
            indices.push_back(row);
            values.push_back(coefficient);
        }
        starts.push_back(static_cast<CoinBigIndex>(indices.size()));
    }
    Cbc_loadProblem(model, columns(), rows(), starts.data(), indices.data(), values.data(), m_lower.data(),
                    m_upper.data(), m_objective.data(), m_rowLower.data(), m_rowUpper.data());
    for (int c = 0; c < columns(); ++c)
        if (m_integer[c] != 0)
            Cbc_setInteger(model, c);
    Cbc_setObjSense(model, m_maximize ? -1.0 : 1.0);
    return loaded;
}

Mip::Solution Mip::solve(const Limits& limits) const {
    if (columns() == 0) {
        Solution solution;
        solution.feasible = solution.optimal = true;
        return solution;
    }
    Solution solution = solveOnce(limits, true);
    // CBC's preprocessing can fail on a model with a start (it then gives up at once): without it.
    if (!solution.feasible && !solution.infeasible && !m_start.empty())
        solution = solveOnce(limits, false);
    return solution;
}

Mip::Solution Mip::solveOnce(const Limits& limits, bool preprocess) const {
    Solution solution;
    Loaded loaded = load();
    Cbc_Model* model = loaded.model.get();
    Cbc_setLogLevel(model, 0);
    Cbc_setParameter(model, "threads", "0");
    if (!preprocess)
        Cbc_setParameter(model, "preprocess", "off");
    Cbc_setMaximumSeconds(model, std::max(limits.seconds, 0.01));
    if (limits.nodes >= 0)
        Cbc_setMaximumNodes(model, limits.nodes);
    std::vector<int> startColumns;
    std::vector<double> startValues;
    for (int c = 0; c < static_cast<int>(m_start.size()) && c < columns(); ++c) {
        if (m_integer[c] != 0 && m_start[c] != 0.0) {
            startColumns.push_back(c);
            startValues.push_back(m_start[c]);
        }
    }
    if (!m_start.empty())
        Cbc_setMIPStartI(model, static_cast<int>(startColumns.size()), startColumns.data(), startValues.data());
    Cbc_solve(model);
    solution.infeasible = Cbc_isProvenInfeasible(model) != 0;
    solution.optimal = Cbc_isProvenOptimal(model) != 0;
    solution.bound = Cbc_getBestPossibleObjValue(model);
    const double* best = Cbc_bestSolution(model);
    if (best != nullptr) {
        solution.feasible = true;
        solution.values.assign(best, best + columns());
        solution.objective = objectiveAt(solution.values);
        // The bound never passes the solution in hand (a proof, or the solver stopped on its first answer).
        solution.bound =
            m_maximize ? std::max(solution.bound, solution.objective) : std::min(solution.bound, solution.objective);
    }
    if (solution.optimal && solution.feasible)
        solution.bound = solution.objective;
    return solution;
}

std::optional<double> Mip::objectiveWithIntegers(std::vector<double>& values) const {
    Loaded loaded = load();
    Cbc_Model* model = loaded.model.get();
    Cbc_setLogLevel(model, 0);
    for (int c = 0; c < columns(); ++c) {
        if (m_integer[c] == 0)
            continue;
        const double value = c < static_cast<int>(values.size()) ? values[c] : 0.0;
        Cbc_setColLower(model, c, value);
        Cbc_setColUpper(model, c, value);
    }
    Cbc_solve(model);
    if (Cbc_isProvenOptimal(model) == 0 || Cbc_bestSolution(model) == nullptr)
        return std::nullopt;
    values.assign(Cbc_bestSolution(model), Cbc_bestSolution(model) + columns());
    return objectiveAt(values);
}

bool Mip::writeLp(const std::string& path) const {
    Loaded loaded = load();
    // CBC appends ".lp" to the name it is given.
    std::string stem = path;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".lp") == 0)
        stem.resize(stem.size() - 3);
    Cbc_writeLp(loaded.model.get(), stem.c_str());
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace exact
