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

// "HH:mm - HH:mm"
std::string slotText(std::string_view horaInicial, std::string_view horaFinal);

} // namespace generation
