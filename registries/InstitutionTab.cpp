#include "registries/InstitutionTab.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "db/Columns.hpp"
#include "registries/ChoiceComboBox.hpp"
#include "registries/MaskedLineEdit.hpp"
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
            QStringLiteral("AMAPA"),
            QStringLiteral("AMAZONAS"),
            QStringLiteral("BAHIA"),
            QStringLiteral("CEARA"),
            QStringLiteral("DISTRITO FEDERAL"),
            QStringLiteral("ESPIRITO SANTO"),
            QStringLiteral("GOIAS"),
            QStringLiteral("MARANHAO"),
            QStringLiteral("MATO GROSSO"),
            QStringLiteral("MATO GROSSO DO SUL"),
            QStringLiteral("MINAS GERAIS"),
            QStringLiteral("PARA"),
            QStringLiteral("PARAIBA"),
            QStringLiteral("PARANA"),
            QStringLiteral("PERNAMBUCO"),
            QStringLiteral("PIAUI"),
            QStringLiteral("RIO DE JANEIRO"),
            QStringLiteral("RIO GRANDE DO NORTE"),
            QStringLiteral("RIO GRANDE DO SUL"),
            QStringLiteral("RONDONIA"),
            QStringLiteral("RORAIMA"),
            QStringLiteral("SANTA CATARINA"),
            QStringLiteral("SAO PAULO"),
            QStringLiteral("SERGIPE"),
            QStringLiteral("TOCATINS")};
}

InstitutionTab::InstitutionTab(AppContext& context, QWidget* parent)
    : RegistryTab(context, institutionSetup(), parent) {
    auto* grid = new QGridLayout(form());
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    auto label = [&](const QString& text, QWidget* buddy, int r, int c) {
        auto* caption = new QLabel(text);
        caption->setBuddy(buddy);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, r, c);
        return caption;
    };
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

    label(QStringLiteral("Código"), keyField(), row, 0);
    grid->addWidget(keyField(), row++, 1, Qt::AlignLeft);

    QLineEdit* name = text(db::col::NOME, QStringLiteral("nameEdit"), db::length::kInstitutionName);
    label(QStringLiteral("&Nome"), name, row, 0);
    grid->addWidget(name, row++, 1, 1, 3);

    auto* cnpj = masked(QStringLiteral("CNPJ"), QStringLiteral("cnpjEdit"), QStringLiteral("99.999.999/9999-99"));
    label(QStringLiteral("CNPJ"), cnpj, row, 0);
    grid->addWidget(cnpj, row, 1);
    auto* registration = masked(QStringLiteral("INSCRICAO_EST"), QStringLiteral("stateRegistrationEdit"),
                                QStringLiteral("999.999999.9999"));
    label(QStringLiteral("Insc. Estadual"), registration, row, 2);
    grid->addWidget(registration, row++, 3);

    auto* category = list(QStringLiteral("CATEGORIA"), QStringLiteral("categoryList"), categories());
    m_lists << label(QStringLiteral("Categoria"), category, row, 0) << category;
    grid->addWidget(category, row++, 1);

    QLineEdit* address = text(QStringLiteral("ENDERECO"), QStringLiteral("addressEdit"), 50);
    label(QStringLiteral("Endereço"), address, row, 0);
    grid->addWidget(address, row, 1);
    auto* number = new QLineEdit;
    number->setObjectName(QStringLiteral("numberEdit"));
    number->setMaxLength(7);
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), number));
    editor().bind(number, QStringLiteral("NUMERO"));
    label(QStringLiteral("Número"), number, row, 2);
    grid->addWidget(number, row++, 3);

    QLineEdit* complement = text(QStringLiteral("COMPLEMENTO"), QStringLiteral("complementEdit"), 15);
    label(QStringLiteral("Complemento"), complement, row, 0);
    grid->addWidget(complement, row, 1);
    QLineEdit* district = text(QStringLiteral("BAIRRO"), QStringLiteral("districtEdit"), 30);
    label(QStringLiteral("Bairro"), district, row, 2);
    grid->addWidget(district, row++, 3);

    auto* postcode = masked(QStringLiteral("CEP"), QStringLiteral("postcodeEdit"), QStringLiteral("99.999-999"));
    label(QStringLiteral("CEP"), postcode, row, 0);
    grid->addWidget(postcode, row, 1);
    QLineEdit* city = text(QStringLiteral("CIDADE"), QStringLiteral("cityEdit"), 30);
    label(QStringLiteral("Cidade"), city, row, 2);
    grid->addWidget(city, row++, 3);

    auto* state = list(QStringLiteral("ESTADO"), QStringLiteral("stateList"), states());
    m_lists << label(QStringLiteral("Estado"), state, row, 0) << state;
    grid->addWidget(state, row++, 1);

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
    label(QStringLiteral("Tel. Fixo"), phone, row, 0);
    grid->addWidget(phone, row, 1);
    auto* mobile = phoneField(QStringLiteral("TEL_CELULAR"), QStringLiteral("mobileEdit"));
    label(QStringLiteral("Tel. Celular"), mobile, row, 2);
    grid->addWidget(mobile, row++, 3);
    auto* fax = phoneField(QStringLiteral("TEL_FAX"), QStringLiteral("faxEdit"));
    label(QStringLiteral("Tel. Fax"), fax, row, 0);
    grid->addWidget(fax, row, 1);
    // An address keeps its case: it is not a name to be written in capitals.
    auto* email = new QLineEdit;
    email->setObjectName(QStringLiteral("emailEdit"));
    email->setMaxLength(50);
    editor().bind(email, QStringLiteral("EMAIL"));
    label(QStringLiteral("E-mail"), email, row, 2);
    grid->addWidget(email, row++, 3);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    editingChanged(false);
}

void InstitutionTab::editingChanged(bool editing) {
    for (QWidget* widget : std::as_const(m_lists))
        widget->setVisible(editing);
}

} // namespace registries
