// Test helper: another program writing a database, row after row, until it is killed.
//   zavonte-db-writer DATABASE
// Prints "ready" once its first row is committed.
#include <cstdio>

#include <QCoreApplication>

#include "db/Database.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    db::DatabaseOpener::prepareEmbeddedLocks();
    db::ConnectionParams params;
    params.database = QString::fromLocal8Bit(argv[1]);
    auto connection = db::Connection::open(params);
    for (int row = 0;; ++row) {
        auto transaction = connection->begin();
        auto insert = transaction->prepare(QStringLiteral("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, ?)"));
        for (int i = 0; i < 200; ++i)
            insert->execute({QStringLiteral("CURSO DE TESTE NUMERO %1 %2").arg(row).arg(i), QStringLiteral("T")});
        insert.reset();
        transaction->commit();
        if (row == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
