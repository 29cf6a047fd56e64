#include "cli/EditCommand.hpp"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/DatabaseArgument.hpp"
#include "cli/Texts.hpp"
#include "db/TimetableEditStore.hpp"

namespace cli {

namespace {

const QString kOperations = QStringLiteral(
    "  move   --class T --day D --slot H --to-day D --to-slot H [--displace]\n"
    "  swap   --class T --day D --slot H --with-day D --with-slot H\n"
    "  place  --class T --subject DISCIPLINA --day D --slot H\n"
    "  remove --class T --day D --slot H\n"
    "  lock   --class T (--day D --slot H | --all)\n"
    "  unlock --class T (--day D --slot H | --all)\n"
    "  room   --class T --day D --slot H --room SALA\n"
    "A aula vai com a sua primeira célula (o horário mais cedo do primeiro dia) para a célula indicada.\n"
    "room dá a sala à aula da célula (em DISTRIBUÍDA, às aulas seguidas daquele dia; nos outros modos, a todas as "
    "aulas da disciplina).\n");

// "segunda", "Segunda-feira", "SEG", "terça", "terca" ...
std::optional<int> parseDay(const QString& text) {
    QString day = text.trimmed().toLower();
    day.replace(QStringLiteral("ç"), QStringLiteral("c")).replace(QStringLiteral("á"), QStringLiteral("a"));
    for (int d = 0; d < generation::kDayCount; ++d) {
        const QString name = QString::fromLatin1(generation::kDayNames[d].data()).toLower();
        const QString suffix = QString::fromLatin1(generation::kDaySuffixes[d].data()).toLower();
        if (day == name || day == suffix || day == name + QStringLiteral("-feira"))
            return d;
    }
    return std::nullopt;
}

class Edit {
public:
    Edit(const QCommandLineParser& parser, CommandIo& io)
        : m_parser(parser)
        , m_io(io) {}

    int run(db::Database& database, int period, int year);

private:
    int refuse(const std::string& reason) {
        m_io.err << "zavonte-cli: edição recusada: " << QString::fromStdString(reason) << "\n";
        return Refused;
    }
    bool findClass(QString& problem);
    std::optional<generation::CellRef> cell(const QString& dayOption, const QString& slotOption, QString& problem);
    int storeAndReport(db::Database& database, int period, int year, const QString& operation);

    const QCommandLineParser& m_parser;
    CommandIo& m_io;
    std::optional<db::StoredTimetable> m_stored;
    std::unique_ptr<generation::TimetableEditor> m_editor;
    int m_grid = -1;
};

bool Edit::findClass(QString& problem) {
    const QString name = m_parser.value(QStringLiteral("class")).trimmed();
    if (name.isEmpty()) {
        problem = QStringLiteral("indique a turma com --class");
        return false;
    }
    int found = 0;
    for (std::size_t g = 0; g < m_editor->state().grids().size(); ++g) {
        const auto& turma = m_stored->snapshot.turmas[m_editor->state().grid(int(g)).turma];
        if (QString::fromStdString(turma.nome).compare(name, Qt::CaseInsensitive) == 0) {
            m_grid = int(g);
            ++found;
        }
    }
    if (found == 1)
        return true;
    problem = found == 0 ? QStringLiteral("a turma ") + name + QStringLiteral(" não está na grade deste período")
                         : QStringLiteral("há mais de uma turma ") + name + QStringLiteral(" na grade");
    return false;
}

std::optional<generation::CellRef> Edit::cell(const QString& dayOption, const QString& slotOption, QString& problem) {
    const auto day = parseDay(m_parser.value(dayOption));
    if (!day) {
        problem = QStringLiteral("dia desconhecido '") + m_parser.value(dayOption) + QStringLiteral("' (--") +
                  dayOption + u')';
        return std::nullopt;
    }
    const QString slot = m_parser.value(slotOption).trimmed();
    const auto& rows = m_editor->state().grid(m_grid).horarios;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString text = QString::fromStdString(rows[r]);
        if (!slot.isEmpty() && (text == slot || text.startsWith(slot + QStringLiteral(" -"))))
            return generation::CellRef{int(r), *day};
    }
    problem =
        QStringLiteral("horário '") + slot + QStringLiteral("' não existe no turno da turma (--") + slotOption + u')';
    return std::nullopt;
}

int Edit::run(db::Database& database, int period, int year) {
    m_stored = db::TimetableEditStore(database).load(period, year);
    if (!m_stored) {
        m_io.err << "Ainda não existe GRADE pra exibição!\n";
        return Refused;
    }
    m_editor = std::make_unique<generation::TimetableEditor>(m_stored->snapshot, m_stored->mode, m_stored->cells,
                                                             m_stored->reasons);
    for (const std::string& problem : m_editor->loadProblems())
        m_io.err << "aviso: " << QString::fromStdString(problem) << "\n";
    const QString operation = m_parser.positionalArguments().at(1);
    QString problem;
    if (!findClass(problem)) {
        m_io.err << "zavonte-cli: " << problem << "\n";
        return Refused;
    }
    const bool whole = m_parser.isSet(QStringLiteral("all"));
    std::optional<generation::CellRef> at;
    if (!(whole && (operation == QLatin1String("lock") || operation == QLatin1String("unlock")))) {
        at = cell(QStringLiteral("day"), QStringLiteral("slot"), problem);
        if (!at) {
            m_io.err << "zavonte-cli: " << problem << "\n";
            return Refused;
        }
    }
    const auto lesson = at ? m_editor->lessonAt(m_grid, *at) : std::nullopt;
    const bool needsLesson = operation != QLatin1String("place") && !whole;
    if (needsLesson && !lesson)
        return refuse("não há aula nesta célula");

    generation::EditOutcome outcome;
    if (operation == QLatin1String("move")) {
        const auto target = cell(QStringLiteral("to-day"), QStringLiteral("to-slot"), problem);
        if (!target) {
            m_io.err << "zavonte-cli: " << problem << "\n";
            return Refused;
        }
        const bool displace = m_parser.isSet(QStringLiteral("displace"));
        outcome = m_editor->move(*lesson, *target, displace);
        if (!outcome.accepted && !displace &&
            m_editor->moveVerdict(*lesson, *target).kind == generation::Verdict::Displace)
            outcome.motivo += "; use --displace para confirmar";
    } else if (operation == QLatin1String("swap")) {
        const auto other = cell(QStringLiteral("with-day"), QStringLiteral("with-slot"), problem);
        if (!other) {
            m_io.err << "zavonte-cli: " << problem << "\n";
            return Refused;
        }
        const auto second = m_editor->lessonAt(m_grid, *other);
        if (!second)
            return refuse("não há aula na célula da troca");
        outcome = m_editor->swap(*lesson, *second);
    } else if (operation == QLatin1String("place")) {
        const QString subject = m_parser.value(QStringLiteral("subject")).trimmed();
        int item = -1;
        for (int candidate : m_editor->state().grid(m_grid).items) {
            const auto& w = m_editor->state().item(candidate);
            if (QString::fromStdString(w.disciplina).compare(subject, Qt::CaseInsensitive) == 0 ||
                QString::fromStdString(w.siglaDisc).compare(subject, Qt::CaseInsensitive) == 0)
                item = candidate;
        }
        if (item < 0)
            return refuse("a turma não tem a disciplina '" + subject.toStdString() + "'");
        outcome = m_editor->place(item, *at);
    } else if (operation == QLatin1String("remove")) {
        outcome = m_editor->remove(lesson->item);
    } else if (operation == QLatin1String("room")) {
        const QString name = m_parser.value(QStringLiteral("room")).trimmed();
        int codSala = 0;
        for (const auto& room : m_stored->snapshot.salas) {
            if (QString::fromStdString(room.nome).compare(name, Qt::CaseInsensitive) == 0)
                codSala = room.cod;
        }
        if (codSala == 0)
            return refuse("a sala '" + name.toStdString() + "' não está cadastrada (--room)");
        outcome = m_editor->changeRoom(*lesson, codSala);
    } else {
        const bool locking = operation == QLatin1String("lock");
        // The lesson at the cell, only it, as F in the class view: in DISTRIBUÍDA the block of that day.
        outcome = whole ? m_editor->lockClass(m_grid, locking) : m_editor->lock(*lesson, locking);
    }
    if (!outcome.accepted)
        return refuse(outcome.motivo);
    return storeAndReport(database, period, year, operation);
}

int Edit::storeAndReport(db::Database& database, int period, int year, const QString& operation) {
    QElapsedTimer timer;
    timer.start();
    const generation::Result result = m_editor->buildResult();
    const int version = db::TimetableEditStore(database).store(result, period, year, m_stored->version);
    const double storeMs = double(timer.nsecsElapsed()) / 1e6;
    QJsonArray pending;
    for (const generation::TimetableItem& item : result.itens) {
        if (item.placed)
            continue;
        pending.append(QJsonObject{{QStringLiteral("class"), QString::fromStdString(result.classOf(item).nome)},
                                   {QStringLiteral("subject"), QString::fromStdString(item.disciplina)},
                                   {QStringLiteral("lessons"), item.qtdAula},
                                   {QStringLiteral("reason"), QString::fromStdString(item.motivo)}});
    }
    int locked = 0;
    for (const auto& lock : result.fixadas)
        locked += int(lock.cells.size());
    const QJsonObject json{{QStringLiteral("edit"), operation},
                           {QStringLiteral("version"), version},
                           {QStringLiteral("lessons_placed"), result.summary.lessonsPlaced},
                           {QStringLiteral("lessons"), result.summary.lessons},
                           {QStringLiteral("locked_cells"), locked},
                           {QStringLiteral("store_ms"), storeMs},
                           {QStringLiteral("pending"), pending}};
    m_io.out << QJsonDocument(json).toJson(QJsonDocument::Compact) << "\n";
    return Success;
}

} // namespace

QString editOperations() {
    return kOperations;
}

int runEdit(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("BANCO"), QStringLiteral("banco de dados"));
    parser.addPositionalArgument(QStringLiteral("OPERAÇÃO"),
                                 QStringLiteral("move, swap, place, remove, lock, unlock, room"));
    for (const char* name :
         {"period", "year", "class", "day", "slot", "to-day", "to-slot", "with-day", "with-slot", "subject", "room"})
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(name), QStringLiteral("VALOR")});
    parser.addOption(
        {QStringLiteral("displace"), QStringLiteral("envia às pendentes a aula que não cabe em outro lugar")});
    parser.addOption({QStringLiteral("all"), QStringLiteral("todas as aulas da turma")});
    static const QStringList operations = {QStringLiteral("move"),   QStringLiteral("swap"), QStringLiteral("place"),
                                           QStringLiteral("remove"), QStringLiteral("lock"), QStringLiteral("unlock"),
                                           QStringLiteral("room")};
    if (!parser.parse(QStringList{QStringLiteral("edit")} + arguments) || parser.positionalArguments().size() != 2 ||
        !operations.contains(parser.positionalArguments().at(1))) {
        if (!parser.errorText().isEmpty())
            io.err << "zavonte-cli: " << argumentProblem(parser) << "\n";
        io.err << "uso: zavonte-cli edit BANCO [--period P] [--year A] OPERAÇÃO\n" << kOperations;
        return Refused;
    }
    SignalCancel cancel;
    auto database = openDatabase(parser.positionalArguments().first(), io.err);
    if (!database)
        return cancel.interrupted() ? Interrupted : Failure;
    const SignalCancel::Watch watching = cancel.watch(database->connection());
    try {
        const auto chosen =
            periodYear(*database, parser.value(QStringLiteral("period")), parser.value(QStringLiteral("year")), io.err);
        if (!chosen)
            return Refused;
        return Edit(parser, io).run(*database, chosen->period, chosen->year);
    } catch (const db::ConcurrentEditError& error) {
        io.err << "zavonte-cli: " << error.message() << "\n";
        return Refused;
    } catch (const db::DbError& error) {
        if (cancel.interrupted()) {
            io.err << "zavonte-cli: edição interrompida por um sinal; nada foi gravado (a grade continua como "
                      "estava)\n";
            return Interrupted;
        }
        io.err << "zavonte-cli: a edição não foi gravada (a grade continua como estava): " << error.message() << "\n";
        return Failure;
    }
}

} // namespace cli
