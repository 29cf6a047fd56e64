#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace db::sheets {

// A spreadsheet as the school's sheets need it: per sheet, its rows of cell texts. A number is its value as
// written in the file ("5", "0.2916666666666667"), a time of an .ods file "HH:mm:ss", a truth value "1" or "0";
// no formula is evaluated, only the value the file keeps with it is read.
struct Row {
    int number = 0;    // in the sheet, from 1
    QStringList cells; // from column A; missing cells at the end are empty
};

struct Sheet {
    QString name;
    QList<Row> rows;
    QList<bool> numeric; // when writing: the columns whose cells are written as numbers (when they are ones)
};

// What a file may hold before it is refused unread: a hostile file is stopped, never expanded.
struct Limits {
    qint64 fileBytes = 64LL << 20;   // the file as it is
    int entries = 1000;              // members of the zip archive
    qint64 entryBytes = 64LL << 20;  // one member, uncompressed
    qint64 totalBytes = 256LL << 20; // every member read, uncompressed
    int sheets = 100;                // sheets of the workbook
    int rows = 20000;                // rows of a sheet that hold something, and the last row's number
    int columns = 200;               // the last column that holds something
    qint64 sharedStrings = 1000000;  // texts of an .xlsx shared string table
};

struct ReadResult {
    std::optional<QList<Sheet>> sheets;
    QString problem; // why the file was refused, naming the sheet, row and column when there is one
};

enum class Kind { Xlsx, Ods };

// The kind of spreadsheet a zip archive holds, judged by its contents: an .ods file's "mimetype" member, an
// .xlsx file's xl/workbook.xml. Nothing for any other file.
std::optional<Kind> kindOf(const QByteArray& bytes);
bool isZip(const QByteArray& bytes);

ReadResult read(const QByteArray& bytes, const Limits& limits = {});

// Writes the sheets to the file at path (created or replaced): the first row of each sheet in bold, frozen.
// An empty text when it went well, else why not.
QString write(Kind kind, const QList<Sheet>& sheets, const QString& path);

// "A", "B", ..., "Z", "AA", ... for column 0, 1, ...
QString columnName(int column);

} // namespace db::sheets
