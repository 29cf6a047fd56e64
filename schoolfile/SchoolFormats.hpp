#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "schoolfile/SchoolFileReader.hpp"
#include "schoolfile/XhsttReader.hpp"

namespace db {

// The file formats a school travels in, in one list that the command line, the first start and the menu offer.
// Every reader gives a School checked by the rules of every school (SchoolChecks), applied once; every writer
// takes one.
enum class SchoolFormat { Xlsx, Ods, Json, Xhstt };

struct SchoolFormatInfo {
    SchoolFormat format;
    QString title;  // "Planilha do Excel"
    QString suffix; // "xlsx"
    bool writable;  // export-school and "Exportar escola..." write it
};

const QList<SchoolFormatInfo>& schoolFormats();

// The format of a file judged by its contents (never its name): a zip with xl/workbook.xml, a zip with an
// OpenDocument spreadsheet's mimetype, an XML document (XHSTT), else JSON. Nothing for another zip archive.
std::optional<SchoolFormat> schoolFormatOf(const QByteArray& bytes);
// The writable format a file name's suffix asks for.
std::optional<SchoolFormat> writableSchoolFormat(const QString& fileName);
// File dialog filters: every readable format (and all of them together), or the writable ones.
QString schoolFileFilter(bool writing);

struct SchoolRead {
    std::optional<School> school;
    QList<SchoolFileProblem> problems;
    std::optional<SchoolFormat> format;
    // XHSTT only: the solution group asked for.
    XhsttSolution solution;
};

// Any readable format; a refusal says its place (the sheet, row and column of a spreadsheet, the line of a file).
SchoolRead readSchool(const QByteArray& bytes, const SchoolFileOptions& options, const QString& xhsttSolution = {});

// The message of a refused school file, for a message box: how many problems, and the first ones, one a line.
QString schoolRefusal(const QList<SchoolFileProblem>& problems);

// Writes the school in the format of the file name's suffix, under a temporary name beside it that then replaces
// the file, so that a failure leaves the file as it was. A Firebird database is never written over. An empty text
// when it went well, else why not (in Portuguese).
QString writeSchool(const School& school, const QString& path);

} // namespace db
