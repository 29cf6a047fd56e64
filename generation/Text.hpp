#pragma once

#include <string>
#include <string_view>

namespace generation {

inline constexpr std::string_view kHeaderHorario = "Horario";
inline constexpr std::string_view kNaoLetivo = "Não Letivo";
inline constexpr std::string_view kMarked = "S";

// Leading and trailing blanks and control characters removed.
std::string trim(std::string_view text);

// At most maxChars UTF-8 characters of text, never splitting a character.
std::string cutUtf8(std::string_view text, std::size_t maxChars);

// A teacher's name cut to its first and last word.
std::string shortTeacherName(std::string_view name);

// Whether a class's own name already says its series ("1º ANO A" of "1º ANO"; a class read from an XHSTT
// instance is a series of its own, of the same name): then the name alone names the class.
bool nameHoldsSeries(std::string_view series, std::string_view name);

// The heading of a class's timetable, as the class view and the class sheets show it: the series, the class's own
// name and its shift, "6º ANO - TURMA 6º A (MATUTINO)"; the name once when it holds the series, "1º ANO A
// (MATUTINO)"; the series alone for a class without a name of its own.
std::string classHeading(std::string_view series, std::string_view name, std::string_view shift);

// "HH:mm - HH:mm"
std::string slotText(std::string_view horaInicial, std::string_view horaFinal);

} // namespace generation
