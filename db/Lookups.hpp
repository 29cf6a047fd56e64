#pragma once

#include "db/Connection.hpp"
#include "db/NamedKey.hpp"

namespace db {

// The lists the registry drop-downs offer, by name.
class Lookups {
public:
    static NamedKeys courses(Connection& connection);
    static NamedKeys subjects(Connection& connection);
    static NamedKeys rooms(Connection& connection);
    // Keys and names from a two-column SELECT (COD, then the name).
    static NamedKeys of(const ResultSet& rows, const QString& nameColumn);
};

} // namespace db
