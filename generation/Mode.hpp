#pragma once

namespace generation {

// Geminada: a subject's lessons are one block of consecutive slots on one day.
// NaoGeminada: Monday/Wednesday or Tuesday/Thursday pairs, single-day blocks only on Friday to Sunday.
// Distribuida: blocks of one or two consecutive slots, at most one a day, doubles preferred.
enum class Mode { Geminada, NaoGeminada, Distribuida };

// The mode's name as the user reads it.
inline const char* modeTitle(Mode mode) {
    switch (mode) {
    case Mode::Geminada:
        return "GEMINADA";
    case Mode::NaoGeminada:
        return "NÃO GEMINADA";
    case Mode::Distribuida:
        break;
    }
    return "DISTRIBUÍDA";
}

} // namespace generation
