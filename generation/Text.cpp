#include "generation/Text.hpp"

namespace generation {

namespace {

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string cutUtf8(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation) {
            if (chars == maxChars)
                return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

std::string shortTeacherName(std::string_view name) {
    const std::string trimmed = trim(name);
    const std::size_t first = trimmed.find(' ');
    if (first == std::string::npos)
        return trimmed;
    const std::size_t last = trimmed.rfind(' ');
    return trimmed.substr(0, first) + " " + trimmed.substr(last + 1);
}

bool nameHoldsSeries(std::string_view series, std::string_view name) {
    const std::string trimmedSeries = trim(series);
    return trimmedSeries.empty() || trim(name).find(trimmedSeries) != std::string::npos;
}

std::string classHeading(std::string_view series, std::string_view name, std::string_view shift) {
    std::string heading = trim(series);
    if (const std::string own = trim(name); !own.empty())
        heading = nameHoldsSeries(series, own) ? own : heading + " - TURMA " + own;
    if (const std::string trimmedShift = trim(shift); !trimmedShift.empty())
        heading += " (" + trimmedShift + ")";
    return heading;
}

std::string slotText(std::string_view horaInicial, std::string_view horaFinal) {
    std::string text(horaInicial);
    text += " - ";
    text += horaFinal;
    return text;
}

} // namespace generation
