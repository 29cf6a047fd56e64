#pragma once

#include "schoolfile/SchoolFileReader.hpp"
#include "schoolfile/Spreadsheet.hpp"

namespace db {

// A school as a workbook: one sheet per registry (the school's period, year and weights; shifts; their time
// slots; courses; subjects; the slots a subject is tied to; teachers; the subjects each teaches; their unavailable
// and undesirable slots; series; their marked slots; their loads; classes; a class's own teachers of its series'
// loads; and for a school that has them the rules, the rooms with their unavailable slots and the meetings with
// their slots and chosen teachers), Portuguese headers in the first row, a
// column per field and a row per record. A registry that gains a field gains a column; a new registry a sheet.
class SchoolSheets {
public:
    static QList<sheets::Sheet> write(const School& school);

    // Reads the sheets with the rules of every school file: a problem names the sheet, the row and the column
    // (and the header of that column) and says what is expected there. Headers, sheet names, days and yes/no
    // cells are recognised without regard to case or accents; columns and sheets may come in any order.
    static SchoolFileReader::Result read(const QList<sheets::Sheet>& sheets, const SchoolFileOptions& options);
};

} // namespace db
