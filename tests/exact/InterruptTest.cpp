// A Ctrl+C during a solve must reach the program's own handler: no solve may put another SIGINT handler in its
// place, not even for the time it runs (a signal that comes then goes to the solver's handler and is lost).
#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>

#include "exact/Mip.hpp"

// Every change of SIGINT's handler in this process is counted. The solver libraries set handlers with signal()
// (Clp) or sigaction(): this test's own definitions of both are found before the C library's, and pass the call on.
namespace {
std::atomic<int> g_interruptHandlerChanges{0};
}

extern "C" sighandler_t signal(int number, sighandler_t handler) {
    using Real = sighandler_t (*)(int, sighandler_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "signal"));
    if (number == SIGINT)
        ++g_interruptHandlerChanges;
    return real(number, handler);
}

extern "C" int sigaction(int number, const struct sigaction* action, struct sigaction* previous) {
    using Real = int (*)(int, const struct sigaction*, struct sigaction*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "sigaction"));
    if (number == SIGINT && action != nullptr)
        ++g_interruptHandlerChanges;
    return real(number, action, previous);
}

namespace {

using exact::Mip;

std::atomic<int> g_interrupts{0};

void onInterrupt(int) {
    ++g_interrupts;
}

// Three items, of weights 2, 3 and 1 and values 5, 4 and 3, in a knapsack of 4: the first and the third (8); 28/3
// with the second a third in.
Mip knapsack(bool integer) {
    Mip mip;
    mip.setMaximize(true);
    const int a = mip.addColumn(0.0, 1.0, 5.0, integer);
    const int b = mip.addColumn(0.0, 1.0, 4.0, integer);
    const int c = mip.addColumn(0.0, 1.0, 3.0, integer);
    mip.addRow({{a, 2.0}, {b, 3.0}, {c, 1.0}}, -1e30, 4.0);
    return mip;
}

struct SolveCase {
    const char* name;
    std::function<double()> solve; // the objective found
    double expected;
};

std::ostream& operator<<(std::ostream& out, const SolveCase& c) {
    return out << c.name;
}

const exact::Limits kLimits{10.0, 1000};

class InterruptTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(InterruptTest, duringEverySolve_theProgramsHandlerStaysAndGetsTheSignal) {
    struct sigaction own = {};
    own.sa_handler = &onInterrupt;
    sigemptyset(&own.sa_mask);
    struct sigaction saved = {};
    ASSERT_EQ(sigaction(SIGINT, &own, &saved), 0);
    g_interruptHandlerChanges = 0;
    g_interrupts = 0;

    EXPECT_NEAR(GetParam().solve(), GetParam().expected, 1e-6);
    EXPECT_EQ(g_interruptHandlerChanges.load(), 0) << "the solve replaced the program's SIGINT handler";
    struct sigaction now = {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &onInterrupt);
    std::raise(SIGINT);
    EXPECT_EQ(g_interrupts.load(), 1);

    sigaction(SIGINT, &saved, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Solves, InterruptTest,
    ::testing::Values(
        SolveCase{"integer", [] { return knapsack(true).solve(kLimits).objective; }, 8.0},
        SolveCase{"integerFromAStart",
                  [] {
                      Mip mip = knapsack(true);
                      mip.setStart({0.0, 0.0, 1.0});
                      return mip.solve(kLimits).objective;
                  },
                  8.0},
        // Proved optimal is all a programme without integer columns says through solve().
        SolveCase{"noIntegerColumn", [] { return knapsack(false).solve(kLimits).optimal ? 1.0 : 0.0; }, 1.0},
        SolveCase{"relaxation", [] { return knapsack(true).relaxation(kLimits).value_or(-1.0); }, 28.0 / 3.0},
        SolveCase{"integersFixed",
                  [] {
                      std::vector<double> values = {1.0, 0.0, 1.0};
                      return knapsack(true).objectiveWithIntegers(values).value_or(-1.0);
                  },
                  8.0}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.name); });

} // namespace
