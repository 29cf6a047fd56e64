#include "exact/Mip.hpp"

#include <Cbc_C_Interface.h>
#include <Clp_C_Interface.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace exact {

static_assert(std::is_same_v<CoinBigIndex, int>, "Mip::ColumnMajor keeps CBC's indices as int");

namespace {

// CBC and Clp set their own SIGINT handlers when they solve (to stop on Ctrl+C), and CBC leaves its own there, so
// that the program's handler would never see a later Ctrl+C. The program's handler is put back after each solve,
// and a Ctrl+C that CBC took during it is passed on.
class KeepInterruptHandler {
public:
    KeepInterruptHandler() { sigaction(SIGINT, nullptr, &m_saved); }
    ~KeepInterruptHandler() { sigaction(SIGINT, &m_saved, nullptr); }
    KeepInterruptHandler(const KeepInterruptHandler&) = delete;
    KeepInterruptHandler& operator=(const KeepInterruptHandler&) = delete;

private:
    struct sigaction m_saved = {};
};

// CBC's status after a user event: its SIGINT handler stopped the search.
constexpr int kStoppedByEvent = 5;

} // namespace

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

Mip::ColumnMajor Mip::columnMajor() const {
    ColumnMajor matrix;
    std::vector<CoinBigIndex>& starts = matrix.starts;
    std::vector<int>& indices = matrix.indices;
    std::vector<double>& values = matrix.values;
    starts.push_back(0);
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
    return matrix;
}

Mip::Loaded Mip::load(bool integers) const {
    Loaded loaded;
    Cbc_Model* model = loaded.model.get();
    const ColumnMajor matrix = columnMajor();
    Cbc_loadProblem(model, columns(), rows(), matrix.starts.data(), matrix.indices.data(), matrix.values.data(),
                    m_lower.data(), m_upper.data(), m_objective.data(), m_rowLower.data(), m_rowUpper.data());
    for (int c = 0; c < columns() && integers; ++c)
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
    // CBC 2.10's preprocessing loses a start it was given (it may then even call a feasible model infeasible):
    // with a start, none.
    return solveOnce(limits, m_start.empty(), true);
}

std::optional<double> Mip::relaxation(const Limits& limits) const {
    std::vector<double> values;
    return linear(nullptr, values, limits.seconds);
}

// A linear programme through Clp's barrier (CBC's own handling of one, and Clp's simplex, take several times
// longer on the schools' relaxations): the integer columns relaxed, or fixed at the given values.
std::optional<double> Mip::linear(const std::vector<double>* fixed, std::vector<double>& values, double seconds) const {
    if (columns() == 0)
        return 0.0;
    const ColumnMajor matrix = columnMajor();
    std::vector<double> lower = m_lower;
    std::vector<double> upper = m_upper;
    for (int c = 0; c < columns() && fixed != nullptr; ++c)
        if (m_integer[c] != 0)
            lower[c] = upper[c] = c < static_cast<int>(fixed->size()) ? (*fixed)[c] : 0.0;
    std::unique_ptr<Clp_Simplex, void (*)(Clp_Simplex*)> model(Clp_newModel(), Clp_deleteModel);
    Clp_setLogLevel(model.get(), 0);
    Clp_loadProblem(model.get(), columns(), rows(), matrix.starts.data(), matrix.indices.data(), matrix.values.data(),
                    lower.data(), upper.data(), m_objective.data(), m_rowLower.data(), m_rowUpper.data());
    Clp_setOptimizationDirection(model.get(), m_maximize ? -1.0 : 1.0);
    Clp_setMaximumSeconds(model.get(), std::max(seconds, 0.01));
    bool interrupted = false;
    {
        const KeepInterruptHandler keep;
        Clp_initialBarrierSolve(model.get());
        // Clp's handler stops it by setting its iteration limit to 0, which nothing else here does.
        interrupted = maximumIterations(model.get()) == 0;
    }
    if (interrupted)
        std::raise(SIGINT);
    if (Clp_isProvenOptimal(model.get()) == 0)
        return std::nullopt;
    const double* solution = Clp_primalColumnSolution(model.get());
    values.assign(solution, solution + columns());
    return objectiveAt(values);
}

Mip::Solution Mip::solveOnce(const Limits& limits, bool preprocess, bool integers) const {
    Solution solution;
    Loaded loaded = load(integers);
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
    if (!m_start.empty() && integers)
        Cbc_setMIPStartI(model, static_cast<int>(startColumns.size()), startColumns.data(), startValues.data());
    bool interrupted = false;
    {
        const KeepInterruptHandler keep;
        Cbc_solve(model);
        interrupted = Cbc_status(model) == kStoppedByEvent;
    }
    if (interrupted)
        std::raise(SIGINT);
    solution.infeasible = Cbc_isProvenInfeasible(model) != 0;
    solution.optimal = Cbc_isProvenOptimal(model) != 0;
    solution.bound = Cbc_getBestPossibleObjValue(model);
    // A programme without integer columns is a linear one: its solution is the columns' values.
    const double* best = integers ? Cbc_bestSolution(model) : (solution.optimal ? Cbc_getColSolution(model) : nullptr);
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
    const std::vector<double> fixed = values;
    return linear(&fixed, values, 60.0);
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
