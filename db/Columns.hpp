#pragma once

#include <QString>

// The names of the registry tables and their columns, as the schema spells them. Code above the storage names a
// column only through these constants; SQL written inside db/ may spell them out.
namespace db::table {

inline const QString ESCOLA = QStringLiteral("ESCOLA");
inline const QString TURNO = QStringLiteral("TURNO");
inline const QString TURNO_HORARIO = QStringLiteral("TURNO_HORARIO");
inline const QString CURSOS = QStringLiteral("CURSOS");
inline const QString DISCIPLINAS = QStringLiteral("DISCIPLINAS");
inline const QString PROFESSOR = QStringLiteral("PROFESSOR");
inline const QString PROFESSOR_DISCIPLINA = QStringLiteral("PROFESSOR_DISCIPLINA");
inline const QString SERIE_MODULO = QStringLiteral("SERIE_MODULO");
inline const QString SERIE_MODULO_DISCIPLINA = QStringLiteral("SERIE_MODULO_DISCIPLINA");
inline const QString TURMA = QStringLiteral("TURMA");
inline const QString SALA = QStringLiteral("SALA");
inline const QString REUNIAO = QStringLiteral("REUNIAO");

} // namespace db::table

namespace db::col {

inline const QString COD = QStringLiteral("COD");
inline const QString COD_AUTO = QStringLiteral("COD_AUTO");
inline const QString NOME = QStringLiteral("NOME");
inline const QString SIGLA = QStringLiteral("SIGLA");
inline const QString CURSO = QStringLiteral("CURSO");
inline const QString COD_CURSO = QStringLiteral("COD_CURSO");
inline const QString SIGLA_CURSO = QStringLiteral("SIGLA_CURSO");
inline const QString DISCIPLINA = QStringLiteral("DISCIPLINA");
inline const QString COD_DISCIPLINA = QStringLiteral("COD_DISCIPLINA");
inline const QString PROFESSOR = QStringLiteral("PROFESSOR");
inline const QString MAT_AULA = QStringLiteral("MAT_AULA");
inline const QString VESP_AULA = QStringLiteral("VESP_AULA");
inline const QString NOT_AULA = QStringLiteral("NOT_AULA");
inline const QString MATUTINO = QStringLiteral("MATUTINO");
inline const QString VESPERTINO = QStringLiteral("VESPERTINO");
inline const QString NOTURNO = QStringLiteral("NOTURNO");
inline const QString DESATIVADO = QStringLiteral("DESATIVADO");
inline const QString TURNO = QStringLiteral("TURNO");
inline const QString SERIE = QStringLiteral("SERIE");
inline const QString COD_SERIE = QStringLiteral("COD_SERIE");
inline const QString SEM_PER = QStringLiteral("SEM_PER");
inline const QString ANO = QStringLiteral("ANO");
inline const QString HORA_INICIAL = QStringLiteral("HORA_INICIAL");
inline const QString HORA_FINAL = QStringLiteral("HORA_FINAL");
inline const QString CNPJ = QStringLiteral("CNPJ");
inline const QString INSCRICAO_EST = QStringLiteral("INSCRICAO_EST");
inline const QString CATEGORIA = QStringLiteral("CATEGORIA");
inline const QString ENDERECO = QStringLiteral("ENDERECO");
inline const QString NUMERO = QStringLiteral("NUMERO");
inline const QString COMPLEMENTO = QStringLiteral("COMPLEMENTO");
inline const QString BAIRRO = QStringLiteral("BAIRRO");
inline const QString CEP = QStringLiteral("CEP");
inline const QString CIDADE = QStringLiteral("CIDADE");
inline const QString TEL_FIXO = QStringLiteral("TEL_FIXO");
inline const QString TEL_CELULAR = QStringLiteral("TEL_CELULAR");
inline const QString TEL_FAX = QStringLiteral("TEL_FAX");
inline const QString EMAIL = QStringLiteral("EMAIL");
inline const QString ESTADO = QStringLiteral("ESTADO");
inline const QString TIPO = QStringLiteral("TIPO");                   // SALA: the room's kind
inline const QString CAPACIDADE = QStringLiteral("CAPACIDADE");       // SALA: classes it holds at once
inline const QString TIPO_SALA = QStringLiteral("TIPO_SALA");         // the kind of room a subject or load needs
inline const QString COD_SALA = QStringLiteral("COD_SALA");           // the room a load needs, a class's own room
inline const QString PARTICIPANTES = QStringLiteral("PARTICIPANTES"); // REUNIAO: who takes part
inline const QString HORARIOS_NECESSARIOS = QStringLiteral("HORARIOS_NECESSARIOS"); // REUNIAO: slots it needs

} // namespace db::col
