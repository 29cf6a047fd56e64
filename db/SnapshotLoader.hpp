#pragma once

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// Reads the registries that a generation run needs into the engine's snapshot. Only the classes of the given
// period and year are read.
class SnapshotLoader {
public:
    explicit SnapshotLoader(Connection& connection)
        : m_connection(connection) {}

    generation::Snapshot load(int period, int year);

private:
    Connection& m_connection;
};

} // namespace db
