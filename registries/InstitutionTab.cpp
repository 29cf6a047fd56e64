#include "registries/InstitutionTab.hpp"

#include <QLabel>
#include <QRegularExpressionValidator>

#include "db/Columns.hpp"
#include "registries/ChoiceComboBox.hpp"
#include "registries/MaskedLineEdit.hpp"
#include "registries/RegistryForm.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "ui/CapitalsValidator.hpp"

namespace registries {

namespace {

RegistryTabSetup institutionSetup() {
    RegistryTabSetup setup;
    setup.objectName = QStringLiteral("institutionTab");
    setup.buttons = {QStringLiteral("SpeedButton23"), QStringLiteral("SpeedButton15"), QStringLiteral("SpeedButton17"),
                     QStringLiteral("SpeedButton22"), QStringLiteral("SpeedButton36"), QStringLiteral("SpeedButton2")};
    setup.gridName = QStringLiteral("DBGrid1");
    setup.registry = &rules::institutionRegistry();
    setup.gridColumns = {{QStringLiteral("NOME"), QStringLiteral("Nome"), 0},
                         {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 150},
                         {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 200}};
    return setup;
}

} // namespace

QStringList InstitutionTab::categories() {
    return {QStringLiteral("-"),       QStringLiteral("ESTADUAL"),  QStringLiteral("FEDERAL"),
            QStringLiteral("MILITAR"), QStringLiteral("MUNICIPAL"), QStringLiteral("PARTICULAR"),
            QStringLiteral("OUTRAS")};
}

QStringList InstitutionTab::states() {
    return {QStringLiteral("-"),
            QStringLiteral("ACRE"),
            QStringLiteral("ALAGOAS"),
            QStringLiteral("AMAPÁ"),
            QStringLiteral("AMAZONAS"),
            QStringLiteral("BAHIA"),
            QStringLiteral("CEARÁ"),
            QStringLiteral("DISTRITO FEDERAL"),
            QStringLiteral("ESPÍRITO SANTO"),
            QStringLiteral("GOIÁS"),
            QStringLiteral("MARANHÃO"),
            QStringLiteral("MATO GROSSO"),
            QStringLiteral("MATO GROSSO DO SUL"),
            QStringLiteral("MINAS GERAIS"),
            QStringLiteral("PARÁ"),
            QStringLiteral("PARAÍBA"),
            QStringLiteral("PARANÁ"),
            QStringLiteral("PERNAMBUCO"),
            QStringLiteral("PIAUÍ"),
            QStringLiteral("RIO DE JANEIRO"),
            QStringLiteral("RIO GRANDE DO NORTE"),
            QStringLiteral("RIO GRANDE DO SUL"),
            QStringLiteral("RONDÔNIA"),
            QStringLiteral("RORAIMA"),
            QStringLiteral("SANTA CATARINA"),
            QStringLiteral("SÃO PAULO"),
            QStringLiteral("SERGIPE"),
            QStringLiteral("TOCANTINS")};
}

InstitutionTab::InstitutionTab(AppContext& context, QWidget* parent)
    : RegistryTab(context, institutionSetup(), parent) {
    // Two fields a line: captions in columns 0 and 2, fields in 1 and 3.
    RegistryForm form(this->form());
    form.layout()->setColumnStretch(3, 1);
    int row = 0;
    auto text = [&](const QString& column, const QString& objectName, int maxLength) {
        QLineEdit* edit = CapitalsValidator::edit(objectName, maxLength);
        editor().bind(edit, column);
        return edit;
    };
    auto masked = [&](const QString& column, const QString& objectName, const QString& mask) {
        auto* edit = new MaskedLineEdit(mask, objectName);
        editor().bind(edit, column);
        return edit;
    };
    auto list = [&](const QString& column, const QString& objectName, const QStringList& items) {
        auto* combo = new ChoiceComboBox(items, objectName);
        editor().bind(combo, column);
        return combo;
    };

    form.addField(row++, 0, QStringLiteral("Código"), keyField(), 1, Qt::AlignLeft);

    QLineEdit* name = text(db::col::NOME, QStringLiteral("nameEdit"), db::length::kInstitutionName);
    form.addField(row++, 0, QStringLiteral("&Nome"), name, 3);

    auto* cnpj = masked(QStringLiteral("CNPJ"), QStringLiteral("cnpjEdit"), QStringLiteral("99.999.999/9999-99"));
    form.addField(row, 0, QStringLiteral("CNPJ"), cnpj);
    auto* registration = masked(QStringLiteral("INSCRICAO_EST"), QStringLiteral("stateRegistrationEdit"),
                                QStringLiteral("999.999999.9999"));
    form.addField(row++, 2, QStringLiteral("Insc. Estadual"), registration);

    auto* category = list(QStringLiteral("CATEGORIA"), QStringLiteral("categoryList"), categories());
    m_lists << form.addField(row++, 0, QStringLiteral("Categoria"), category) << category;

    QLineEdit* address = text(QStringLiteral("ENDERECO"), QStringLiteral("addressEdit"), 50);
    form.addField(row, 0, QStringLiteral("Endereço"), address);
    auto* number = new QLineEdit;
    number->setObjectName(QStringLiteral("numberEdit"));
    number->setMaxLength(7);
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), number));
    editor().bind(number, QStringLiteral("NUMERO"));
    form.addField(row++, 2, QStringLiteral("Número"), number);

    QLineEdit* complement = text(QStringLiteral("COMPLEMENTO"), QStringLiteral("complementEdit"), 15);
    form.addField(row, 0, QStringLiteral("Complemento"), complement);
    QLineEdit* district = text(QStringLiteral("BAIRRO"), QStringLiteral("districtEdit"), 30);
    form.addField(row++, 2, QStringLiteral("Bairro"), district);

    auto* postcode = masked(QStringLiteral("CEP"), QStringLiteral("postcodeEdit"), QStringLiteral("99.999-999"));
    form.addField(row, 0, QStringLiteral("CEP"), postcode);
    QLineEdit* city = text(QStringLiteral("CIDADE"), QStringLiteral("cityEdit"), 30);
    form.addField(row++, 2, QStringLiteral("Cidade"), city);

    auto* state = list(QStringLiteral("ESTADO"), QStringLiteral("stateList"), states());
    state->setAliases({{QStringLiteral("TOCATINS"), QStringLiteral("TOCANTINS")}});
    m_lists << form.addField(row++, 0, QStringLiteral("Estado"), state) << state;

    // Phones take eight or nine digits after the area code, which no single mask allows: the field takes digits
    // and punctuation, and the number is put into its form when the row is saved.
    auto phoneField = [&](const QString& column, const QString& objectName) {
        auto* edit = new QLineEdit;
        edit->setObjectName(objectName);
        edit->setMaxLength(16);
        edit->setPlaceholderText(QStringLiteral("(00) 00000-0000"));
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9()\\s-]{0,16}")), edit));
        editor().bind(edit, column);
        return edit;
    };
    auto* phone = phoneField(QStringLiteral("TEL_FIXO"), QStringLiteral("phoneEdit"));
    form.addField(row, 0, QStringLiteral("Tel. Fixo"), phone);
    auto* mobile = phoneField(QStringLiteral("TEL_CELULAR"), QStringLiteral("mobileEdit"));
    form.addField(row++, 2, QStringLiteral("Tel. Celular"), mobile);
    auto* fax = phoneField(QStringLiteral("TEL_FAX"), QStringLiteral("faxEdit"));
    form.addField(row, 0, QStringLiteral("Tel. Fax"), fax);
    // An address keeps its case: it is not a name to be written in capitals.
    auto* email = new QLineEdit;
    email->setObjectName(QStringLiteral("emailEdit"));
    email->setMaxLength(50);
    editor().bind(email, QStringLiteral("EMAIL"));
    form.addField(row, 2, QStringLiteral("E-mail"), email);
    form.finish();
    editingChanged(false);
}

void InstitutionTab::editingChanged(bool editing) {
    for (QWidget* widget : std::as_const(m_lists))
        widget->setVisible(editing);
}

} // namespace registries
