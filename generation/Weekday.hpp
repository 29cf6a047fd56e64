#pragma once

#include <array>
#include <string>
#include <string_view>

namespace generation {

// Indices follow the day columns of every table, Sunday first (DOMINGO ... SABADO).
enum Weekday : int { Domingo = 0, Segunda, Terca, Quarta, Quinta, Sexta, Sabado };

inline constexpr int kDayCount = 7;

inline constexpr std::array<std::string_view, kDayCount> kDayColumns = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA",
                                                                        "QUINTA",  "SEXTA",   "SABADO"};
inline constexpr std::array<std::string_view, kDayCount> kDaySuffixes = {"DOM", "SEG", "TER", "QUA",
                                                                         "QUI", "SEX", "SAB"};
// Day names of the header rows of the class grids.
inline constexpr std::array<std::string_view, kDayCount> kDayNames = {"Domingo", "Segunda", "Terca", "Quarta",
                                                                      "Quinta",  "Sexta",   "Sabado"};

// Order in which the class grids and the accounting walk the days (SEG ... DOM).
inline constexpr std::array<int, kDayCount> kMondayFirst = {Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Domingo};

using DayTexts = std::array<std::string, kDayCount>;

} // namespace generation
