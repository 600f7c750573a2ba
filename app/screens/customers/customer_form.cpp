/*
 * Builds, fills and reads the customer form in either of its two looks. The constructor takes the
 * starting texts as a CustomerFields value, fields() hands the current texts back in the same
 * struct, and validate() is the check to run before they are sent. The address input is a one-line
 * or a multi-line widget depending on the look, so code that reads or writes it first finds out
 * which one it has.
 */
#include "screens/customers/customer_form.h"

#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::customers {

namespace {

QLineEdit* lineEdit(const QString& text, const QString& hint, const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    AppTheme::setFieldLook(edit, FieldLook::Form);
    return edit;
}

// The height is fixed from the line count: 2 lines at a line spacing of 17 give 2 * 17 + 22 = 56
// pixels. Longer text scrolls inside the box.
QPlainTextEdit* textArea(const QString& text, int lines, const char* name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    // Tab moves on to the next input instead of typing a tab character into the text.
    edit->setTabChangesFocus(true);
    AppTheme::setFieldLook(edit, FieldLook::Form);
    // Measured after setFieldLook, so that a font set by the look is the one counted.
    const int lineHeight = QFontMetrics(edit->font()).lineSpacing();
    edit->setFixedHeight(lines * lineHeight + 22);
    return edit;
}

// A bold label above its input.
QWidget* labelled(const QString& label, QWidget* input, QWidget* parent, QLabel* below = nullptr)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(CustomerForm::kLabelGap);
    QLabel* caption = plainLabel(label, theme::font(theme::fontSizeCaption, QFont::Bold), theme::onSurface, box);
    column->addWidget(caption);
    // The input was created as a child of the form; from here the box is its Qt parent and owns
    // it.
    input->setParent(box);
    column->addWidget(input);
    nameAfterLabel(caption, input);
    if (below)
        column->addWidget(below);
    return box;
}

// The address is held as a plain QWidget, so both possible types are tried; any other widget reads
// as an empty text.
QString plainText(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(w))
        return area->toPlainText();
    return {};
}

} // namespace

// The values are matched to CustomerFormLook by position. The last two are the address lines and
// then the notes lines; swapping them would still compile.
CustomerFormLook dialogLook()
{
    return CustomerFormLook{QStringLiteral("Email"),         QStringLiteral("Tax Number / PIN"),
                            QStringLiteral("Notes"),         QStringLiteral("+254 700 000 000"),
                            QStringLiteral("P051234567A"),   2,
                            2};
}

CustomerFormLook addTabLook()
{
    return CustomerFormLook{QStringLiteral("Email Address"), QStringLiteral("Tax / PIN Number"),
                            QStringLiteral("Notes (optional)"), QString(), QString(), 1, 3};
}

CustomerForm::CustomerForm(const CustomerFormLook& look, const CustomerFields& initial, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerForm"));
    m_name = lineEdit(initial.name, QString(), "customerName", this);
    m_email = lineEdit(initial.email, QString(), "customerEmail", this);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = lineEdit(initial.phone, look.phoneHint, "customerPhone", this);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_tax = lineEdit(initial.taxNumber, look.taxHint, "customerTax", this);
    // The dialog's 2 lines give a QPlainTextEdit, the add tab's 1 a QLineEdit. Both carry the same
    // object name, so a lookup by name must allow for either type.
    if (look.addressLines > 1)
        m_address = textArea(initial.address, look.addressLines, "customerAddress", this);
    else
        m_address = lineEdit(initial.address, QString(), "customerAddress", this);
    m_notes = textArea(initial.notes, look.notesLines, "customerNotes", this);

    m_nameError = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::danger, this);
    m_nameError->setObjectName(QStringLiteral("customerNameError"));
    // Hidden explicitly, so showing the form does not bring it up; it takes no room in the layout
    // until validate() shows it.
    m_nameError->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    grid->addWidget(labelled(QStringLiteral("Full Name *"), m_name, this, m_nameError), 0, 0, 1, 2);
    grid->addWidget(labelled(look.emailLabel, m_email, this), 1, 0);
    grid->addWidget(labelled(QStringLiteral("Phone Number"), m_phone, this), 1, 1);
    // Top alignment keeps the tax number level with the address when a two-line address makes the
    // row taller.
    grid->addWidget(labelled(look.taxLabel, m_tax, this), 2, 0, Qt::AlignTop);
    grid->addWidget(labelled(QStringLiteral("Address"), m_address, this), 2, 1, Qt::AlignTop);
    grid->addWidget(labelled(look.notesLabel, m_notes, this), 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Filled by position with six strings, so the order must follow CustomerFields: the address comes
// before the tax number, although the grid shows them the other way round. The texts are
// untrimmed; customerBody trims them.
CustomerFields CustomerForm::fields() const
{
    return CustomerFields{m_name->text(), m_email->text(), m_phone->text(), plainText(m_address), m_tax->text(),
                          m_notes->toPlainText()};
}

// A name of three spaces fails like an empty one and takes the focus. A good name empties and
// hides the label, so an old error goes away at the next call, not while typing.
bool CustomerForm::validate()
{
    const auto error = nameError(m_name->text());
    m_nameError->setText(error.value_or(QString()));
    m_nameError->setVisible(error.has_value());
    if (error)
        m_name->setFocus(Qt::OtherFocusReason);
    return !error;
}

// The counterpart of plainText(): it replaces the whole address in whichever widget the look
// chose.
void CustomerForm::setAddress(const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(m_address))
        line->setText(text);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(m_address))
        area->setPlainText(text);
}

void CustomerForm::setNotes(const QString& text) { m_notes->setPlainText(text); }

} // namespace orv::customers
