#include "db/Lookups.hpp"

namespace db {

NamedKeys Lookups::rooms(Connection& connection) {
    return of(connection.query(QStringLiteral("SELECT COD, NOME FROM SALA ORDER BY NOME")), QStringLiteral("NOME"));
}

NamedKeys Lookups::of(const ResultSet& rows, const QString& nameColumn) {
    NamedKeys items;
    const bool abbreviated = rows.indexOf(QStringLiteral("SIGLA")) >= 0;
    for (int row = 0; row < rows.size(); ++row)
        items.append({rows.integer(row, QStringLiteral("COD")), rows.text(row, nameColumn),
                      abbreviated ? rows.text(row, QStringLiteral("SIGLA")) : QString()});
    return items;
}

NamedKeys Lookups::courses(Connection& connection) {
    return of(connection.query(QStringLiteral("SELECT COD, CURSO, SIGLA FROM CURSOS ORDER BY CURSO ASC")),
              QStringLiteral("CURSO"));
}

NamedKeys Lookups::subjects(Connection& connection) {
    return of(
        connection.query(QStringLiteral("SELECT COD, DISCIPLINA, SIGLA FROM DISCIPLINAS ORDER BY DISCIPLINA ASC")),
        QStringLiteral("DISCIPLINA"));
}

} // namespace db
