#include "cli/GenerateCommand.hpp"

#include <atomic>
#include <exception>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/DatabaseArgument.hpp"
#include "cli/Texts.hpp"
#include "db/GenerationService.hpp"
#include "db/Settings.hpp"
#include "db/TerminationSignals.hpp"
#include "db/TimetableRows.hpp"

namespace cli {

namespace {

// The quality totals of the timetable: each criterion's count and the weighted cost, the lower bound of the cost
// (null when not computed) and whether the timetable reaches it.
QJsonObject qualityJson(const generation::QualityReport& report) {
    const generation::QualityTotals& totals = report.totais;
    const std::optional<int>& bound = report.custoMinimo;
    return QJsonObject{{QStringLiteral("cost"), totals.custo},
                       {QStringLiteral("cost_bound"), bound ? QJsonValue(*bound) : QJsonValue()},
                       {QStringLiteral("optimal"), bound && totals.custo <= *bound},
                       {QStringLiteral("gaps"), totals.janelas},
                       {QStringLiteral("days"), totals.diasFora},
                       {QStringLiteral("doubles_missing"), totals.duplasFaltando},
                       {QStringLiteral("doubles_wanted"), totals.duplasDesejadas},
                       {QStringLiteral("undesirable"), totals.indesejaveis},
                       {QStringLiteral("beyond_day"), totals.alemDoDia},
                       {QStringLiteral("beyond_row"), totals.alemDaSequencia},
                       {QStringLiteral("short_days"), totals.diaCurto},
                       {QStringLiteral("rest_hours_short"), totals.descansoCurto},
                       {QStringLiteral("subject_off_place"), totals.foraDoLugar}};
}

} // namespace

int runGenerate(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("BANCO"), QStringLiteral("banco de dados"));
    parser.addOption({QStringLiteral("period"), QStringLiteral("período, de 1 a 10"), QStringLiteral("P")});
    parser.addOption({QStringLiteral("year"), QStringLiteral("ano"), QStringLiteral("A")});
    parser.addOption(
        {QStringLiteral("mode"), QStringLiteral("geminada, nao-geminada ou distribuida"), QStringLiteral("MODO")});
    parser.addOption({QStringLiteral("seconds"),
                      QStringLiteral("tempo da busca em segundos (em vez de search_seconds)"), QStringLiteral("S")});
    const QString usage = QStringLiteral("uso: zavonte-cli generate BANCO [--period P] [--year A] [--seconds S] --mode "
                                         "geminada|nao-geminada|distribuida\n");
    if (!parser.parse(QStringList{QStringLiteral("generate")} + arguments)) {
        io.err << "zavonte-cli: " << argumentProblem(parser) << "\n" << usage;
        return Refused;
    }
    if (parser.positionalArguments().size() != 1) {
        io.err << usage;
        return Refused;
    }
    const auto mode = db::GenerationService::parseMode(parser.value(QStringLiteral("mode")));
    if (!mode) {
        io.err << "zavonte-cli: modo desconhecido '" << parser.value(QStringLiteral("mode")) << "'\n" << usage;
        return Refused;
    }
    double seconds =
        db::Settings(db::ProgramFolders::forExecutable(QCoreApplication::applicationDirPath())).searchSeconds();
    if (parser.isSet(QStringLiteral("seconds"))) {
        bool ok = false;
        seconds = parser.value(QStringLiteral("seconds")).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600) {
            io.err << "zavonte-cli: --seconds precisa de um número de segundos entre 0 e 3600\n" << usage;
            return Refused;
        }
    }
    auto database = openDatabase(parser.positionalArguments().first(), io.err);
    if (!database)
        return Failure;

    // A signal stops the search, cancels the statement running and ends the command without storing anything.
    std::atomic<bool> stop{false};
    std::atomic<bool> interrupted{false};
    db::Connection& connection = database->connection();
    const db::SignalWatcher watcher([&] {
        interrupted = true;
        stop = true;
        connection.cancelRunningStatement();
    });
    const auto reportInterrupted = [&io] {
        io.err << "zavonte-cli: geração interrompida por um sinal; nada foi gravado e a grade anterior foi "
                  "mantida\n";
        return Interrupted;
    };

    // A progress line rewritten on a terminal is ended before anything else is written.
    bool midLine = false;
    const auto endLine = [&io, &midLine] {
        if (midLine)
            io.err << "\n";
        midLine = false;
    };
    QElapsedTimer timer;
    timer.start();
    db::GenerationService service(*database);
    generation::Result result;
    std::optional<PeriodYear> chosen;
    try {
        // Without --period and --year the stored ones are read, which can fail like any other statement.
        chosen =
            periodYear(*database, parser.value(QStringLiteral("period")), parser.value(QStringLiteral("year")), io.err);
        if (!chosen)
            return Refused;
        if (!service.hasClassesToGenerate(chosen->period, chosen->year)) {
            io.err << db::GenerationService::noClassesText() << "\n";
            return Refused;
        }
        if (const QStringList conflicts = service.ruleConflicts(chosen->period, chosen->year, *mode);
            !conflicts.isEmpty()) {
            io.err << db::GenerationService::ruleConflictsText(conflicts).replace(QStringLiteral("\r\n"),
                                                                                  QStringLiteral("\n"))
                   << "\n";
            return Refused;
        }
        generation::GenerationOptions options;
        options.mode = *mode;
        options.searchSeconds = seconds;
        options.stop = &stop;
        options.progress = [&io, &midLine, lastPhase = QString()](std::string_view phase, int placed,
                                                                  int total) mutable {
            const QString name = QString::fromUtf8(phase.data(), qsizetype(phase.size()));
            const QString line = name + QStringLiteral(": ") + db::GenerationService::lessonsPlacedText(placed, total);
            if (io.errIsTerminal) {
                io.err << "\r" << line << "\x1b[K";
                midLine = true;
            } else if (name != lastPhase) {
                io.err << line << "\n";
            }
            lastPhase = name;
            io.err.flush();
        };
        result = service.compute(chosen->period, chosen->year, options);
        endLine();
        if (interrupted)
            return reportInterrupted();
        io.err << "Gravando...\n";
        io.err.flush();
        service.store(result, chosen->period, chosen->year, *mode);
    } catch (const db::DbError& error) {
        endLine();
        if (interrupted)
            return reportInterrupted();
        io.err << "zavonte-cli: a grade não foi gravada (a anterior continua como estava): " << error.userText()
               << "\n";
        return Failure;
    } catch (const std::exception& error) {
        endLine();
        io.err << "zavonte-cli: a grade não foi gerada (a anterior continua como estava): " << error.what() << "\n";
        return Failure;
    }

    QJsonArray pending;
    std::vector<generation::TimetableItem> listed = result.itens;
    listed.insert(listed.end(), result.semProfessor.begin(), result.semProfessor.end());
    for (const generation::TimetableItem& item : listed) {
        if (item.placed)
            continue;
        const QString className = QString::fromStdString(result.classOf(item).nome);
        const QString subject = QString::fromStdString(item.disciplina);
        const QString reason = QString::fromStdString(item.motivo);
        io.err << "pendente: " << className << " / " << subject << " (" << item.qtdAula << "): " << reason << "\n";
        pending.append(QJsonObject{{QStringLiteral("class"), className},
                                   {QStringLiteral("subject"), subject},
                                   {QStringLiteral("lessons"), item.qtdAula},
                                   {QStringLiteral("reason"), reason}});
    }
    QJsonArray dropped;
    for (const auto& lock : result.fixacoesDescartadas) {
        const QString className = QString::fromStdString(lock.turma);
        const QString subject = QString::fromStdString(lock.disciplina);
        const QString reason = QString::fromStdString(lock.motivo);
        io.err << "fixação descartada: " << db::GenerationService::droppedLockText(lock) << "\n";
        dropped.append(QJsonObject{{QStringLiteral("class"), className},
                                   {QStringLiteral("subject"), subject},
                                   {QStringLiteral("reason"), reason}});
    }
    QJsonArray rooms;
    for (const db::LessonRoomRow& lesson : db::lessonRoomRows(result))
        rooms.append(QJsonObject{{QStringLiteral("class"), QString::fromStdString(lesson.turma)},
                                 {QStringLiteral("subject"), QString::fromStdString(lesson.disciplina)},
                                 {QStringLiteral("day"), lesson.day},
                                 {QStringLiteral("slot"), QString::fromStdString(lesson.horario)},
                                 {QStringLiteral("room"), QString::fromStdString(lesson.sala)}});
    // Each slot of each meeting once, with its participants.
    QJsonArray meetings;
    for (std::size_t i = 0; i < result.reunioes.size(); ++i) {
        const generation::MeetingRow& row = result.reunioes[i];
        if (i > 0) {
            const generation::MeetingRow& before = result.reunioes[i - 1];
            if (before.codReuniao == row.codReuniao && before.day == row.day && before.horario == row.horario &&
                before.turno == row.turno) {
                QJsonObject last = meetings.last().toObject();
                QJsonArray teachers = last.value(QStringLiteral("teachers")).toArray();
                teachers.append(QString::fromStdString(row.professor));
                last.insert(QStringLiteral("teachers"), teachers);
                meetings.replace(meetings.size() - 1, last);
                continue;
            }
        }
        meetings.append(QJsonObject{{QStringLiteral("meeting"), QString::fromStdString(row.reuniao)},
                                    {QStringLiteral("day"), row.day},
                                    {QStringLiteral("shift"), QString::fromStdString(row.turno)},
                                    {QStringLiteral("slot"), QString::fromStdString(row.horario)},
                                    {QStringLiteral("teachers"), QJsonArray{QString::fromStdString(row.professor)}}});
    }
    const generation::RunSummary& summary = result.summary;
    if (const QString bound = db::GenerationService::lessonsBoundText(summary); !bound.isEmpty())
        io.err << bound << "\n";
    io.err << "custo da grade: " << summary.cost;
    if (const QString bound = db::GenerationService::costBoundText(summary.cost, summary.costBound); !bound.isEmpty())
        io.err << ", " << bound;
    io.err << "\n";
    QJsonObject json{
        {QStringLiteral("mode"), db::GenerationService::modeName(*mode)},
        {QStringLiteral("classes"), summary.classes},
        {QStringLiteral("items"), summary.items},
        {QStringLiteral("items_placed"), summary.itemsPlaced},
        {QStringLiteral("lessons"), summary.lessons},
        {QStringLiteral("lessons_placed"), summary.lessonsPlaced},
        {QStringLiteral("seconds"), double(timer.elapsed()) / 1000.0},
        {QStringLiteral("lessons_bound"), summary.lessonsBound ? QJsonValue(*summary.lessonsBound) : QJsonValue()},
        {QStringLiteral("quality"), qualityJson(result.qualidade)},
        {QStringLiteral("pending"), pending},
        {QStringLiteral("locked"), int(result.fixadas.size())},
        {QStringLiteral("dropped_locks"), dropped}};
    // Schools without rooms print what they printed before rooms existed.
    if (!rooms.isEmpty())
        json.insert(QStringLiteral("rooms"), rooms);
    if (!meetings.isEmpty())
        json.insert(QStringLiteral("meetings"), meetings);
    io.out << QJsonDocument(json).toJson(QJsonDocument::Compact) << "\n";
    return Success;
}

} // namespace cli
