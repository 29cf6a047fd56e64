#include "exact/Mip.hpp"

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinError.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace exact {

static_assert(std::is_same_v<CoinBigIndex, int>, "Mip::ColumnMajor keeps CBC's indices as int");

// No solve here sets a signal handler, so a Ctrl+C always reaches the program's own. Clp's solves put a SIGINT
// handler of their own in place of the program's while they run (it stops only the Clp model it was given, and
// nothing of it reaches the program) unless their options say no interrupt handling; CBC's solver sets one only
// when asked. The models are set up as CBC's C interface sets them, with that alone changed: the same solutions.
namespace {

// Clp's solve option "interrupt handling": 0 yes (its own SIGINT handler during the solve), 1 no.
constexpr int kInterruptOption = 2;
constexpr int kNoInterruptHandling = 1;

// The options OsiClpSolverInterface solves with (Clp's for each initial solve of the model and of every copy CBC
// makes of it) are protected; reached through a member pointer formed in a derived class.
struct SolveOptions : OsiClpSolverInterface {
    static ClpSolve& of(OsiClpSolverInterface& solver) {
        constexpr ClpSolve OsiClpSolverInterface::*options = &SolveOptions::solveOptions_;
        return solver.*options;
    }
};

} // namespace

struct Mip::Loaded {
    std::unique_ptr<CbcModel> model;
    std::unique_ptr<CbcSolverUsefulData> settings;
    OsiClpSolverInterface* solver = nullptr; // the model's own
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
    loaded.model = std::make_unique<CbcModel>(OsiClpSolverInterface());
    loaded.solver = dynamic_cast<OsiClpSolverInterface*>(loaded.model->solver());
    loaded.settings = std::make_unique<CbcSolverUsefulData>();
    CbcMain0(*loaded.model, *loaded.settings);
    loaded.settings->noPrinting_ = false; // the log level alone keeps it quiet
    loaded.settings->useSignalHandler_ = false;
    SolveOptions::of(*loaded.solver).setSpecialOption(kInterruptOption, kNoInterruptHandling);
    const ColumnMajor matrix = columnMajor();
    loaded.solver->loadProblem(columns(), rows(), matrix.starts.data(), matrix.indices.data(), matrix.values.data(),
                               m_lower.data(), m_upper.data(), m_objective.data(), m_rowLower.data(),
                               m_rowUpper.data());
    for (int c = 0; c < columns() && integers; ++c)
        if (m_integer[c] != 0)
            loaded.solver->setInteger(c);
    loaded.model->setObjSense(m_maximize ? -1.0 : 1.0);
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
    ClpSimplex model;
    model.setLogLevel(0);
    model.loadProblem(columns(), rows(), matrix.starts.data(), matrix.indices.data(), matrix.values.data(),
                      lower.data(), upper.data(), m_objective.data(), m_rowLower.data(), m_rowUpper.data());
    model.setOptimizationDirection(m_maximize ? -1.0 : 1.0);
    model.setMaximumSeconds(std::max(seconds, 0.01));
    ClpSolve options;
    options.setSolveType(ClpSolve::useBarrier);
    options.setSpecialOption(kInterruptOption, kNoInterruptHandling);
    model.initialSolve(options);
    if (!model.isProvenOptimal())
        return std::nullopt;
    const double* solution = model.primalColumnSolution();
    values.assign(solution, solution + columns());
    return objectiveAt(values);
}

Mip::Solution Mip::solveOnce(const Limits& limits, bool preprocess, bool integers) const {
    Solution solution;
    Loaded loaded = load(integers);
    CbcModel& model = *loaded.model;
    model.setLogLevel(0);
    std::vector<const char*> arguments{"cbc", "-threads", "0"};
    if (!preprocess)
        arguments.insert(arguments.end(), {"-preprocess", "off"});
    arguments.insert(arguments.end(), {"-solve", "-quit"});
    model.setMaximumSeconds(std::max(limits.seconds, 0.01));
    if (limits.nodes >= 0)
        model.setMaximumNodes(limits.nodes);
    if (!m_start.empty() && integers) {
        // CBC takes a start by column names (the solver's defaults here).
        std::vector<std::string> names;
        std::vector<double> values;
        for (int c = 0; c < static_cast<int>(m_start.size()) && c < columns(); ++c) {
            if (m_integer[c] != 0 && m_start[c] != 0.0) {
                names.push_back(loaded.solver->getColName(c));
                values.push_back(m_start[c]);
            }
        }
        std::vector<const char*> namePointers;
        for (const std::string& name : names)
            namePointers.push_back(name.c_str());
        model.setMIPStart(static_cast<int>(names.size()), namePointers.data(), values.data());
    }
    // A programme without integer columns is a linear one, solved by Clp alone; its solution is then the columns'
    // values.
    const bool linearOnly = loaded.solver->getNumIntegers() == 0;
    if (linearOnly) {
        loaded.solver->initialSolve();
    } else {
        try {
            CbcMain1(static_cast<int>(arguments.size()), arguments.data(), model, nullptr, *loaded.settings);
        } catch (const CoinError&) {
            // CBC gave up: its status says what it has (no solution, nothing proved).
        }
    }
    if (linearOnly) {
        solution.infeasible = loaded.solver->isProvenPrimalInfeasible() || loaded.solver->isProvenDualInfeasible();
        solution.optimal = loaded.solver->isProvenOptimal();
    } else {
        solution.infeasible = model.isProvenInfeasible();
        solution.optimal = model.isProvenOptimal();
    }
    solution.bound = model.getBestPossibleObjValue();
    const double* best =
        integers ? model.bestSolution() : (solution.optimal ? loaded.solver->getColSolution() : nullptr);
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
    // The solver appends ".lp" to the name it is given.
    std::string stem = path;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".lp") == 0)
        stem.resize(stem.size() - 3);
    loaded.model->solver()->writeLp(stem.c_str());
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace exact
