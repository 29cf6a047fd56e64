#include "generation/Snapshot.hpp"

namespace generation {

const std::vector<SeriesLoad>& loadsOf(const Snapshot& snapshot, const ClassInfo& turma) {
    if (turma.disciplinas)
        return *turma.disciplinas;
    for (const SeriesInfo& series : snapshot.series)
        if (series.cod == turma.codSerie)
            return series.disciplinas;
    static const std::vector<SeriesLoad> none;
    return none;
}

} // namespace generation
