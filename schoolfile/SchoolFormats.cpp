#include "schoolfile/SchoolFormats.hpp"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "schoolfile/DatabaseFileHead.hpp"
#include "schoolfile/SchoolFileWriter.hpp"
#include "schoolfile/SchoolSheets.hpp"

namespace db {

const QList<SchoolFormatInfo>& schoolFormats() {
    static const QList<SchoolFormatInfo> all = {
        {SchoolFormat::Xlsx, QStringLiteral("Planilha do Excel"), QStringLiteral("xlsx"), true},
        {SchoolFormat::Ods, QStringLiteral("Planilha do LibreOffice"), QStringLiteral("ods"), true},
        {SchoolFormat::Json, QStringLiteral("Arquivo de escola JSON"), QStringLiteral("json"), true},
        {SchoolFormat::Xhstt, QStringLiteral("Instância XHSTT"), QStringLiteral("xml"), false},
    };
    return all;
}

std::optional<SchoolFormat> schoolFormatOf(const QByteArray& bytes) {
    if (sheets::isZip(bytes)) {
        const auto kind = sheets::kindOf(bytes);
        if (!kind)
            return std::nullopt;
        return *kind == sheets::Kind::Xlsx ? SchoolFormat::Xlsx : SchoolFormat::Ods;
    }
    return XhsttReader::isXml(bytes) ? SchoolFormat::Xhstt : SchoolFormat::Json;
}

std::optional<SchoolFormat> writableSchoolFormat(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const SchoolFormatInfo& info : schoolFormats()) {
        if (info.writable && info.suffix == suffix)
            return info.format;
    }
    return std::nullopt;
}

QString schoolFileFilter(bool writing) {
    QStringList filters;
    QStringList patterns;
    for (const SchoolFormatInfo& info : schoolFormats()) {
        if (writing && !info.writable)
            continue;
        filters << QStringLiteral("%1 (*.%2)").arg(info.title, info.suffix);
        patterns << QStringLiteral("*.") + info.suffix;
    }
    if (!writing)
        filters.prepend(QStringLiteral("Arquivos de escola (%1)").arg(patterns.join(QLatin1Char(' '))));
    filters << QStringLiteral("Todos os arquivos (*)");
    return filters.join(QStringLiteral(";;"));
}

SchoolRead readSchool(const QByteArray& bytes, const SchoolFileOptions& options, const QString& xhsttSolution) {
    SchoolRead read;
    read.format = schoolFormatOf(bytes);
    if (!read.format) {
        read.problems.append(
            {QStringLiteral("(arquivo)"),
             QStringLiteral("é um arquivo zip, mas não uma planilha .xlsx nem .ods; os arquivos de "
                            "escola são planilhas .xlsx ou .ods, arquivos .json ou instâncias XHSTT")});
        return read;
    }
    SchoolFileReader::Result result;
    switch (*read.format) {
    case SchoolFormat::Xlsx:
    case SchoolFormat::Ods: {
        const sheets::ReadResult workbook = sheets::read(bytes);
        if (!workbook.sheets) {
            read.problems.append({QStringLiteral("(planilha)"), workbook.problem});
            return read;
        }
        result = SchoolSheets::read(*workbook.sheets, options);
        break;
    }
    case SchoolFormat::Json:
        result = SchoolFileReader::read(bytes, options);
        break;
    case SchoolFormat::Xhstt: {
        XhsttReader::Result xhstt = XhsttReader::read(bytes, xhsttSolution, options);
        result.school = std::move(xhstt.school);
        result.problems = xhstt.problems;
        read.solution = xhstt.solution;
        break;
    }
    }
    read.school = result.school;
    read.problems = result.problems;
    return read;
}

QString schoolRefusal(const QList<SchoolFileProblem>& problems) {
    constexpr int kShown = 15;
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < kShown; ++i)
        lines << problems[i].line();
    if (problems.size() > kShown)
        lines << QStringLiteral("... e mais %1 problemas.").arg(problems.size() - kShown);
    return QStringLiteral("O arquivo da escola foi recusado (%1):\n")
               .arg(problems.size() == 1 ? QStringLiteral("1 problema")
                                         : QStringLiteral("%1 problemas").arg(problems.size())) +
           lines.join(u'\n');
}

QString writeSchool(const School& school, const QString& path) {
    const std::optional<SchoolFormat> format = writableSchoolFormat(path);
    if (!format)
        return QStringLiteral("o nome do arquivo deve terminar em .xlsx, .ods ou .json");
    const QFileInfo target(path);
    if (target.exists() && isFirebirdDatabaseFile(path))
        return QStringLiteral("%1 é um banco de dados Firebird e não será sobrescrito; escolha outro arquivo")
            .arg(QDir::toNativeSeparators(path));
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return QStringLiteral("não foi possível criar um arquivo em %1: %2")
            .arg(QDir::toNativeSeparators(target.absolutePath()), temporary.errorString());
    QString failure;
    if (*format == SchoolFormat::Json) {
        const QByteArray bytes = SchoolFileWriter::write(school);
        if (temporary.write(bytes) != bytes.size() || !temporary.flush())
            failure = temporary.errorString();
        temporary.close();
    } else {
        temporary.close();
        failure = sheets::write(*format == SchoolFormat::Xlsx ? sheets::Kind::Xlsx : sheets::Kind::Ods,
                                SchoolSheets::write(school), temporary.fileName());
    }
    if (failure.isEmpty()) {
        QFile::setPermissions(temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                                QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
        if (error)
            failure = QString::fromStdString(error.message());
    }
    if (!failure.isEmpty())
        return QStringLiteral("não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), failure);
    return {};
}

} // namespace db
