#include "db/GenerationService.hpp"

#include "db/SnapshotLoader.hpp"
#include "db/TimetableWriter.hpp"
#include "generation/Generator.hpp"
#include "generation/RuleConflicts.hpp"

#include "exact/Models.hpp"

namespace db {

QString GenerationService::modeName(generation::Mode mode) {
    switch (mode) {
    case generation::Mode::Geminada:
        return QStringLiteral("geminada");
    case generation::Mode::NaoGeminada:
        return QStringLiteral("nao-geminada");
    case generation::Mode::Distribuida:
        return QStringLiteral("distribuida");
    }
    return {};
}

std::optional<generation::Mode> GenerationService::parseMode(const QString& text) {
    // The older spelling "germinada" is what earlier versions stored and what existing scripts pass: still read.
    if (text == QLatin1String("germinada"))
        return generation::Mode::Geminada;
    if (text == QLatin1String("nao-germinada"))
        return generation::Mode::NaoGeminada;
    for (generation::Mode mode :
         {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
        if (modeName(mode) == text)
            return mode;
    }
    return std::nullopt;
}

std::optional<generation::Mode> GenerationService::generatedMode(int period, int year) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT MODO FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
    return rows.isEmpty() ? std::nullopt : parseMode(rows.text(0, QStringLiteral("MODO")));
}

bool GenerationService::hasStoredTimetable(int period, int year) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM GERACAO_GRADE WHERE SEM_PER = ? AND "
                       "ANO = ?) OR EXISTS (SELECT 1 FROM GERAR_HORARIOS WHERE SEM_PER = ? AND ANO = ?)"),
        {period, year, period, year});
    return !rows.isEmpty();
}

bool GenerationService::hasClassesToGenerate(int period, int year) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT FIRST 1 T.COD FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA SMD ON SMD.COD = T.COD_SERIE "
                       "JOIN TURMA_PROFESSOR TP ON TP.COD_TURMA = T.COD AND TP.COD_CARGA = SMD.COD_CARGA WHERE "
                       "TP.NOME_PROFESSOR <> '' AND T.SEM_PER = ? AND T.ANO = ?"),
        {period, year});
    return !rows.isEmpty();
}

generation::Result GenerationService::compute(int period, int year, const generation::GenerationOptions& options,
                                              const EngineRunner& runner) {
    // Read before the registries: an edit between the two makes the store refuse, never the other way round.
    m_versionRead = VersionRead{period, year, TimetableWriter::storedVersion(m_database.connection(), period, year)};
    const generation::Snapshot snapshot = SnapshotLoader(m_database.connection()).load(period, year);
    // The engine's exact models, solved by CBC, unless the caller gave other answers.
    static const exact::CbcSolver cbc;
    generation::GenerationOptions withExact = options;
    if (withExact.exact == nullptr)
        withExact.exact = &cbc;
    const auto run = [&snapshot, &withExact] { return generation::Generator(snapshot, withExact).run(); };
    return runner ? runner(run) : run();
}

QStringList GenerationService::ruleConflicts(int period, int year, generation::Mode mode) {
    const generation::Snapshot snapshot = SnapshotLoader(m_database.connection()).load(period, year);
    QStringList lines;
    for (const std::string& line : generation::ruleConflicts(snapshot, mode))
        lines << QString::fromStdString(line);
    return lines;
}

QString GenerationService::ruleConflictsText(const QStringList& conflicts) {
    return QStringLiteral("As regras da escola não podem ser cumpridas; corrija-as antes de gerar a grade:\r\n\r\n") +
           conflicts.join(QStringLiteral("\r\n"));
}

void GenerationService::store(const generation::Result& result, int period, int year, generation::Mode mode) {
    const int versionRead = m_versionRead && m_versionRead->period == period && m_versionRead->year == year
                                ? m_versionRead->version
                                : TimetableWriter::kUnchecked;
    TimetableWriter(m_database).write(result, period, year, modeName(mode), versionRead);
}

std::optional<QDateTime> GenerationService::generatedAt(int period, int year) {
    const ResultSet rows = m_database.connection().query(
        QStringLiteral("SELECT GERADA_EM FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, QStringLiteral("GERADA_EM")).toDateTime();
}

QString GenerationService::noClassesText() {
    return QStringLiteral("Não existem turmas cadastradas para a geração do horário!");
}

QString GenerationService::lessonsPlacedText(int placed, int total) {
    return QStringLiteral("%1 de %2 aulas alocadas").arg(placed).arg(total);
}

QString GenerationService::costBoundText(int cost, std::optional<int> bound) {
    if (!bound)
        return {};
    const QString text = QStringLiteral("custo mínimo possível ≥ %1").arg(*bound);
    return cost <= *bound ? text + QStringLiteral(" (ótima)") : text;
}

QString GenerationService::lessonsBoundText(const generation::RunSummary& summary) {
    if (!summary.lessonsBound || *summary.lessonsBound >= summary.lessons)
        return {};
    return QStringLiteral("máximo possível: %1 aulas alocadas").arg(*summary.lessonsBound);
}

QString GenerationService::droppedLockText(const generation::DroppedLock& lock) {
    return QString::fromStdString(lock.turma) + QStringLiteral(" / ") + QString::fromStdString(lock.disciplina) +
           QStringLiteral(": ") + QString::fromStdString(lock.motivo);
}

} // namespace db
