// libFuzzer target: the import file reader on arbitrary bytes, in memory. Beyond crashes and hangs it checks
// that a result is a school or problems, never both nor neither, that every problem is one line, and that an
// accepted school written back as a file is accepted again.
#include <cstdint>
#include <cstdlib>

#include "schoolfile/SchoolFileReader.hpp"
#include "schoolfile/SchoolFileWriter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::SchoolFileOptions options;
    options.period = 1;
    options.year = 2026;
    options.lastYear = 2027;
    const auto result = db::SchoolFileReader::read(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), options);
    if (result.school.has_value() == !result.problems.isEmpty())
        std::abort();
    for (const db::SchoolFileProblem& problem : result.problems) {
        if (problem.place.isEmpty() || problem.line().contains(QLatin1Char('\n')) ||
            problem.line().contains(QLatin1Char('\r')))
            std::abort();
    }
    if (result.school) {
        const auto again = db::SchoolFileReader::read(db::SchoolFileWriter::write(*result.school), options);
        if (!again.school || again.school->lessonCount() != result.school->lessonCount() ||
            again.school->classes.size() != result.school->classes.size())
            std::abort();
    }
    return 0;
}
