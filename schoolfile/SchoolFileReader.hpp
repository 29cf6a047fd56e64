#pragma once

#include <optional>

#include <QByteArray>
#include <QList>

#include "schoolfile/School.hpp"

namespace db {

struct SchoolFileProblem {
    QString place; // where in the file: "series[3].loads[1].teacher", "line 4, column 2"
    QString message;

    QString line() const { return place + QStringLiteral(": ") + message; }
};

struct SchoolFileOptions {
    int period = 1;       // used when the file gives none
    int year = 0;         // used when the file gives none
    int firstYear = 2012; // the years the period tab offers
    int lastYear = 0;
};

// A school import file read and checked in memory, with the rules the registry tabs apply: either a school
// ready to store or every problem found, one line each. Needs no database.
class SchoolFileReader {
public:
    struct Result {
        std::optional<School> school;
        QList<SchoolFileProblem> problems;
    };

    static Result read(const QByteArray& json, const SchoolFileOptions& options);
};

} // namespace db
