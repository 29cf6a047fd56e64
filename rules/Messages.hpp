#pragma once

#include <QString>

namespace rules {

// The texts every registry shows.
struct Messages {
    static QString nothingToChange() { return QStringLiteral("Não existe registro para ser alterado."); }
    static QString nothingToDelete() { return QStringLiteral("Não existe registro para ser apagado."); }
    static QString insertFailed() { return QStringLiteral("Houve uma falha ao habilitar o estado de inclusão!"); }
    static QString saved() { return QStringLiteral("Registro salvo com Sucesso!"); }
    static QString saveFailed() { return QStringLiteral("Não foi possível efetuar a gravação do registro!"); }
    static QString deleted() { return QStringLiteral("Registro apagado com Sucesso!"); }
    static QString deleteFailed() { return QStringLiteral("Não foi possível apagar o registro!"); }
    // A read that failed: the screen keeps what it showed.
    static QString readFailed(const QString& cause) {
        return QStringLiteral("Não foi possível ler o banco de dados: ") + cause;
    }
    static QString alreadyStored() {
        return QStringLiteral("A informação que está tentando GRAVAR já está cadastrada.");
    }
    // A rule's reason as a sentence of a message box: capital first letter, full stop.
    static QString sentence(const QString& reason) {
        return reason.isEmpty() ? reason : reason.left(1).toUpper() + reason.mid(1) + QLatin1Char('.');
    }
    // "Deseja apagar o registro <name> ?" with the Yes/No lines, separated by carriage returns.
    static QString deleteQuestion(const QString& name) {
        return QStringLiteral("Deseja apagar o registro ") + name +
               QStringLiteral(" ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar");
    }
};

} // namespace rules
