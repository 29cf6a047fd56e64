#include "db/RulesStore.hpp"

namespace db {

using generation::RuleKind;

QString RulesStore::keyOf(RuleKind kind) {
    switch (kind) {
    case RuleKind::AulasPorDia:
        return QStringLiteral("AULAS_POR_DIA");
    case RuleKind::AulasSeguidas:
        return QStringLiteral("AULAS_SEGUIDAS");
    case RuleKind::AulasMinimas:
        return QStringLiteral("AULAS_MINIMAS");
    case RuleKind::Descanso:
        return QStringLiteral("DESCANSO");
    case RuleKind::LugarDisciplina:
        break;
    }
    return QStringLiteral("LUGAR_DISCIPLINA");
}

std::optional<RuleKind> RulesStore::kindOf(const QString& key) {
    for (const RuleKind kind : generation::kRuleOrder)
        if (keyOf(kind) == key.trimmed())
            return kind;
    return std::nullopt;
}

RulesStore::Choices RulesStore::choices() {
    Choices choices;
    Connection& connection = m_database.connection();
    const ResultSet teachers = connection.query(QStringLiteral(
        "SELECT COD, PROFESSOR FROM PROFESSOR WHERE COALESCE(DESATIVADO, 'N') <> 'S' ORDER BY PROFESSOR"));
    for (int i = 0; i < teachers.size(); ++i)
        choices.teachers.emplace_back(teachers.integer(i, QStringLiteral("COD")),
                                      teachers.text(i, QStringLiteral("PROFESSOR")).trimmed());
    const ResultSet subjects =
        connection.query(QStringLiteral("SELECT COD, DISCIPLINA FROM DISCIPLINAS ORDER BY DISCIPLINA"));
    for (int i = 0; i < subjects.size(); ++i)
        choices.subjects.emplace_back(subjects.integer(i, QStringLiteral("COD")),
                                      subjects.text(i, QStringLiteral("DISCIPLINA")).trimmed());
    const ResultSet shifts = connection.query(
        QStringLiteral("SELECT T.NOME, (SELECT COUNT(*) FROM TURNO_HORARIO H WHERE H.COD = T.COD) AS HORARIOS FROM "
                       "TURNO T ORDER BY T.COD"));
    for (int i = 0; i < shifts.size(); ++i)
        choices.shifts.emplace_back(shifts.text(i, QStringLiteral("NOME")).trimmed(),
                                    shifts.integer(i, QStringLiteral("HORARIOS")));
    return choices;
}

std::map<int, QString> RulesStore::teacherNames() {
    std::map<int, QString> names;
    const ResultSet rows = m_database.connection().query(QStringLiteral("SELECT COD, PROFESSOR FROM PROFESSOR"));
    for (int i = 0; i < rows.size(); ++i)
        names[rows.integer(i, QStringLiteral("COD"))] = rows.text(i, QStringLiteral("PROFESSOR")).trimmed();
    return names;
}

generation::SchoolRules RulesStore::read() {
    auto transaction = m_database.connection().beginRead();
    generation::SchoolRules rules = read(*transaction);
    transaction->commit();
    return rules;
}

generation::SchoolRules RulesStore::read(Transaction& transaction) {
    generation::SchoolRules rules;
    const ResultSet rows = transaction.query(QStringLiteral("SELECT CHAVE, EXIGENCIA, VALOR FROM REGRA"));
    for (int i = 0; i < rows.size(); ++i) {
        const auto kind = kindOf(rows.text(i, QStringLiteral("CHAVE")));
        if (!kind)
            continue;
        generation::SchoolRule& rule = rules.rule(*kind);
        rule.ativa = true;
        rule.exigencia = rows.text(i, QStringLiteral("EXIGENCIA")).trimmed() == QLatin1String("S");
        rule.valor = rows.integer(i, QStringLiteral("VALOR"));
    }
    const ResultSet own = transaction.query(
        QStringLiteral("SELECT COD_PROFESSOR, CHAVE, VALOR FROM PROFESSOR_REGRA ORDER BY COD_PROFESSOR, CHAVE"));
    for (int i = 0; i < own.size(); ++i)
        if (const auto kind = kindOf(own.text(i, QStringLiteral("CHAVE"))))
            rules.porProfessor[{own.integer(i, QStringLiteral("COD_PROFESSOR")), *kind}] =
                own.integer(i, QStringLiteral("VALOR"));
    const ResultSet places = transaction.query(QStringLiteral(
        "SELECT COD_DISCIPLINA, TURNO, POSICAO FROM DISCIPLINA_LUGAR ORDER BY COD_DISCIPLINA, TURNO, POSICAO"));
    for (int i = 0; i < places.size(); ++i)
        rules.lugares.push_back({places.integer(i, QStringLiteral("COD_DISCIPLINA")),
                                 places.text(i, QStringLiteral("TURNO")).trimmed().toStdString(),
                                 places.integer(i, QStringLiteral("POSICAO"))});
    return rules;
}

void RulesStore::write(const generation::SchoolRules& rules) {
    m_database.inTransaction([&](Transaction& transaction) { write(transaction, rules); });
}

void RulesStore::write(Transaction& transaction, const generation::SchoolRules& rules) {
    transaction.execute(QStringLiteral("DELETE FROM REGRA"));
    transaction.execute(QStringLiteral("DELETE FROM PROFESSOR_REGRA"));
    transaction.execute(QStringLiteral("DELETE FROM DISCIPLINA_LUGAR"));
    for (const RuleKind kind : generation::kRuleOrder) {
        const generation::SchoolRule& rule = rules.rule(kind);
        if (!rule.ativa)
            continue;
        const QVariant value = kind == RuleKind::LugarDisciplina ? QVariant() : QVariant(rule.valor);
        transaction.execute(QStringLiteral("INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES (?, ?, ?)"),
                            {keyOf(kind), rule.exigencia ? QStringLiteral("S") : QStringLiteral("N"), value});
    }
    for (const auto& [key, value] : rules.porProfessor)
        transaction.execute(
            QStringLiteral("INSERT INTO PROFESSOR_REGRA (COD_PROFESSOR, CHAVE, VALOR) VALUES (?, ?, ?)"),
            {key.first, keyOf(key.second), value});
    for (const generation::AvoidedSlot& slot : rules.lugares)
        transaction.execute(QStringLiteral("UPDATE OR INSERT INTO DISCIPLINA_LUGAR (COD_DISCIPLINA, TURNO, POSICAO) "
                                           "VALUES (?, ?, ?) MATCHING (COD_DISCIPLINA, TURNO, POSICAO)"),
                            {slot.codDisciplina, QString::fromStdString(slot.turno), slot.posicao});
}

} // namespace db
