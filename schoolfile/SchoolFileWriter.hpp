#pragma once

#include <QByteArray>

#include "schoolfile/School.hpp"

namespace db {

// A school written as an import file that SchoolFileReader reads back into the same school.
class SchoolFileWriter {
public:
    static QByteArray write(const School& school);
};

} // namespace db
