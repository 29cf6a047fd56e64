#pragma once

#include <QList>
#include <QString>

namespace db {

// A row of another table as a drop-down offers it: its key and its name.
struct NamedKey {
    int key = 0;
    QString name;
    QString abbreviation; // SIGLA, where the table has one
};

using NamedKeys = QList<NamedKey>;

} // namespace db
