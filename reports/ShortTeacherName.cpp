#include "reports/ShortTeacherName.hpp"

namespace reports {

QString ShortTeacherName(const QString& name) {
    // Blanks and control characters go at both ends; inside, words are separated by blanks only.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && name.at(end - 1).unicode() <= u' ')
        --end;
    const QString trimmed = name.mid(begin, end - begin);
    const qsizetype firstBlank = trimmed.indexOf(u' ');
    if (firstBlank < 0)
        return trimmed;
    const qsizetype lastBlank = trimmed.lastIndexOf(u' ');
    return trimmed.left(firstBlank) + u' ' + trimmed.mid(lastBlank + 1);
}

} // namespace reports
