// Benchmark helper: runs the placement part of a generation (the passes and the placement search, no quality
// search) and prints the lessons placed and the seconds it took. With --whole it runs the whole generation with the
// exact solver, as the program does, and prints the lessons placed, their bound, the cost, its bound (or "-") and
// the seconds; --work keeps the clock from cutting the search (only its work bounds it, so that a busy machine
// gives the same timetable), --seed sets the search's seed. --require RULE=N (and --wish RULE=N) registers a rule on
// the teachers' days for the run as a requirement (a wish): RULE is dia (lessons a day), seguidas (in a row), minimo
// (least lessons of a day) or descanso (hours of rest).
//   zavonte-placement-trial DB --mode MODE [--seconds S] [--stall N] [--whole [--work] [--seed N]] [--require RULE=N]
#include <chrono>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "cli/DatabaseArgument.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "generation/Generator.hpp"

#include "exact/Models.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    QString path;
    QString modeName;
    double seconds = 60;
    unsigned long long stall = 0;
    bool whole = false;
    bool work = false;
    unsigned long long seed = 0;
    std::vector<std::pair<QString, bool>> rules; // RULE=N, required
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--mode") && i + 1 < arguments.size())
            modeName = arguments[++i];
        else if (arguments[i] == QLatin1String("--seconds") && i + 1 < arguments.size())
            seconds = arguments[++i].toDouble();
        else if (arguments[i] == QLatin1String("--stall") && i + 1 < arguments.size())
            stall = arguments[++i].toULongLong();
        else if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
            seed = arguments[++i].toULongLong();
        else if ((arguments[i] == QLatin1String("--require") || arguments[i] == QLatin1String("--wish")) &&
                 i + 1 < arguments.size()) {
            const bool required = arguments[i] == QLatin1String("--require");
            rules.emplace_back(arguments[++i], required);
        } else if (arguments[i] == QLatin1String("--whole"))
            whole = true;
        else if (arguments[i] == QLatin1String("--work"))
            work = true;
        else
            path = arguments[i];
    }
    const auto mode = db::GenerationService::parseMode(modeName);
    if (path.isEmpty() || !mode) {
        err << "uso: zavonte-placement-trial BANCO --mode MODO [--seconds S] [--stall N] [--whole [--work] [--seed "
               "N]]\n";
        return 2;
    }
    auto database = cli::openDatabase(path, err);
    if (!database)
        return 1;
    const auto chosen = cli::periodYear(*database, QString(), QString(), err);
    if (!chosen)
        return 2;
    generation::Snapshot snapshot = db::SnapshotLoader(database->connection()).load(chosen->period, chosen->year);
    for (const auto& [text, required] : rules) {
        const QStringList parts = text.split(QLatin1Char('='));
        static const std::map<QString, generation::RuleKind> kinds = {
            {QStringLiteral("dia"), generation::RuleKind::AulasPorDia},
            {QStringLiteral("seguidas"), generation::RuleKind::AulasSeguidas},
            {QStringLiteral("minimo"), generation::RuleKind::AulasMinimas},
            {QStringLiteral("descanso"), generation::RuleKind::Descanso}};
        bool ok = false;
        const int value = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
        if (!ok || !kinds.contains(parts[0])) {
            err << "regra desconhecida: " << text << "\n";
            return 2;
        }
        generation::SchoolRule& rule = snapshot.regras.rule(kinds.at(parts[0]));
        rule = {true, required, value};
    }
    generation::GenerationOptions options;
    options.mode = *mode;
    options.searchSeconds = seconds;
    options.searchStall = stall;
    const auto started = std::chrono::steady_clock::now();
    if (whole) {
        static const exact::CbcSolver cbc;
        options.searchClockLimit = !work;
        options.exact = &cbc;
        if (seed != 0)
            options.searchSeed = seed;
        const generation::RunSummary s = generation::Generator(snapshot, options).run().summary;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << s.lessonsPlaced << " " << (s.lessonsBound ? std::to_string(*s.lessonsBound) : "-") << " " << s.cost
                  << " " << (s.costBound ? std::to_string(*s.costBound) : "-") << " " << elapsed << "\n";
        return 0;
    }
    snapshot.pesos = {0, 0, 0, 0};
    generation::Generator generator(snapshot, options);
    generator.placeLessons();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << generator.state().lessonsPlaced() << " " << generator.state().lessonsTotal() << " " << elapsed << "\n";
    return 0;
}
