#pragma once

namespace generation {

// Germinada: a subject's lessons are one block of consecutive slots on one day.
// NaoGerminada: Monday/Wednesday or Tuesday/Thursday pairs, single-day blocks only on Friday to Sunday.
enum class Mode { Germinada, NaoGerminada };

} // namespace generation
