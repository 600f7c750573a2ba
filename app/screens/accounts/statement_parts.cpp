/*
 * Supplies the pieces that statement screens are put together from: small layout helpers, a card
 * for one section with its lines and total, a balance notice, and a scrolling page. StatementPage
 * holds a row of date filters above a body that shows loading, an error or the statement. Results
 * come in through showLoading(), showError() and setStatement(), while user actions go out through
 * the onPicked callbacks and m_retry. The m_retrying flag links the two: pressing retry sets it,
 * and a picked date, an error or a new statement clears it.
 */
#include "screens/accounts/statement_parts.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "screens/accounts/statement_lines.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/elided_text.h"
#include "widgets/finance_kit.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

QWidget* band(QWidget* parent, const QColor& ground = QColor(0xF8, 0xFA, 0xF9))
{
    auto* w = new QWidget(parent);
    // Without this a plain QWidget does not fill itself with its palette's window colour, and the
    // band would have no ground.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ground);
    w->setPalette(p);
    return w;
}

QLabel* money(double amount, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* l = plainLabel(format::money(amount), font, color, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

QString isoDay(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

QDate todayLocal() { return clock::nowLocal().toQDateTime().date(); }

QWidget* padded(QWidget* child, const QMargins& margins, QWidget* parent)
{
    // Room around a label is the layout's: the style sheet owns a label's own padding.
    auto* box = new QWidget(parent);
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(margins);
    row->addWidget(child);
    return box;
}

QWidget* sectionHeader(const QString& text, QWidget* parent)
{
    return padded(plainLabel(text, theme::font(15, QFont::Bold), theme::onSurface), QMargins(0, 0, 0, 10), parent);
}

// Builds a row whose widths follow from the ratios. The layout has no parent yet, so the caller
// must install it on a widget, which then takes the cells as its children. At a width of 856,
// margins of 16 and two gaps of 12 leave 800, which ratios 1, 5 and 2 split into 100, 500 and 200.
QHBoxLayout* ratioRow(const std::vector<std::pair<QWidget*, int>>& cells)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    for (const auto& [cell, ratio] : cells) {
        // Ignored widths: the stretch ratios alone decide the columns, in every row alike.
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
        row->addWidget(cell, ratio);
    }
    return row;
}

// The total is shown as handed in and is not added up from rows, so the caller has to keep the two
// in step; the footer appears for an empty section too.
QWidget* sectionCard(const std::vector<SectionLine>& rows, const SectionLook& look, double total, QWidget* parent)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (rows.empty()) {
        QLabel* empty = plainLabel(look.emptyText, theme::font(theme::fontSizeCaption), theme::textMuted, inner);
        empty->setObjectName(QStringLiteral("sectionEmpty"));
        column->addWidget(padded(empty, QMargins(16, 16, 16, 16), inner));
    } else {
        QWidget* head = band(inner);
        // StatementLines reads its column positions from this layout item by item, so the three
        // headings here must match the three cells of each line below in number and order.
        head->setLayout(ratioRow({{finance::columnHeading(QStringLiteral("CODE")), 1},
                                  {finance::columnHeading(QStringLiteral("ACCOUNT")), 5},
                                  {finance::columnHeading(look.amountHeading, Qt::AlignRight), 2}}));
        column->addWidget(head);
        const QFont mono = theme::monoFont(12);
        const QFont name = theme::font(theme::fontSizeCaption);
        const QFont amount = theme::font(theme::fontSizeCaption, QFont::DemiBold);
        std::vector<LineCells> lines;
        lines.reserve(rows.size());
        for (const SectionLine& r : rows)
            lines.push_back({LineCell::plain(r.code, mono, theme::textMuted), LineCell::plain(r.name, name, theme::onSurface),
                             LineCell::plain(format::money(r.amount), amount, theme::onSurface, Qt::AlignRight)});
        auto* list = new StatementLines(head, std::move(lines), inner);
        list->setObjectName(QStringLiteral("sectionLines"));
        column->addWidget(list);
    }
    QWidget* foot = band(inner, look.background);
    foot->setObjectName(QStringLiteral("sectionFooter"));
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(16, 12, 16, 12);
    footRow->setSpacing(16);
    QWidget* label = nullptr;
    if (look.elideTotalLabel) {
        label = new ElidedText(look.totalLabel, theme::font(theme::fontSizeCaption, QFont::Bold), look.accent, foot);
        // With its width ignored, a long total label is cut short instead of pushing the card
        // wider.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        label = plainLabel(look.totalLabel, theme::font(theme::fontSizeCaption, QFont::Bold), look.accent, foot);
    }
    label->setObjectName(QStringLiteral("sectionTotalLabel"));
    footRow->addWidget(label, 1);
    QLabel* amount = money(total, theme::font(theme::fontSizeBody, QFont::ExtraBold), look.accent, foot);
    amount->setObjectName(QStringLiteral("sectionTotal"));
    footRow->addWidget(amount, 0);
    column->addWidget(foot);
    return new CardBox(inner, 0, CardBox::kDefaultRadius, parent);
}

QWidget* balanceLine(bool balanced, const QString& okText, const QString& warnText, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("balanceLine"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor tone = balanced ? kGreen : kRose;
    row->addWidget(new IconLabel(balanced ? Icon::CheckCircle : kWarning, 18, tone, w));
    QLabel* text = plainLabel(balanced ? okText : warnText, theme::font(theme::fontSizeCaption, QFont::DemiBold), tone, w);
    text->setObjectName(QStringLiteral("balanceText"));
    row->addWidget(text);
    row->addStretch(1);
    return w;
}

StatementPage::StatementPage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    auto* filters = new QWidget;
    m_filters = new QHBoxLayout(filters);
    m_filters->setContentsMargins(0, 0, 0, 0);
    m_filters->setSpacing(16);
    // This stretch must stay the last item: addDateField() inserts just before it, which keeps the
    // filters at the left in the order they were added.
    m_filters->addStretch(1);
    column->addWidget(new CardBox(filters, CardBox::kDefaultPadding, CardBox::kDefaultRadius, page));
    column->addSpacing(20);

    auto* content = new QWidget(page);
    m_statementColumn = new QVBoxLayout(content);
    m_statementColumn->setContentsMargins(0, 0, 0, 0);
    m_body = new ListStateView(content, page);
    m_body->setObjectName(QStringLiteral("statementBody"));
    m_body->setFailureIcon(Icon::ErrorOutline, 40);
    m_body->setFailureTone(finance::kRed, theme::fontSizeCaption);
    connect(m_body, &ListStateView::retryRequested, this, [this] {
        // Set before the callback, which may lead to showLoading() straight away and would
        // otherwise find the flag still down.
        m_retrying = true;
        if (m_retry)
            m_retry();
    });
    column->addWidget(m_body);
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

void StatementPage::addDateField(const QString& name, const QString& caption, const QDate& day,
                                 std::function<void(QDate)> onPicked)
{
    auto* field = new DateField;
    field->setObjectName(name);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The day is set before the signal is connected, so filling in the first value does not call
    // onPicked.
    field->setDate(day);
    // The picker opens on the field's day.
    field->setBounds([field] {
        return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), field->date().value_or(todayLocal())};
    });
    connect(field, &DateField::dateChanged, this, [this, onPicked = std::move(onPicked)](QDate picked) {
        // Another day is a new request, not a retry, so showLoading() may now replace an error
        // that is still up.
        m_retrying = false;
        onPicked(picked);
    });
    QWidget* cell = labelledField(finance::fieldCaption(caption), field, FieldLook::Finance);
    cell->setMinimumWidth(200);
    m_filters->insertWidget(m_filters->count() - 1, cell, 0);
}

void StatementPage::showLoading()
{
    // During a retry the error stays in view until the reply instead of giving way to the loading
    // state. The state is tested too, because the flag alone would also hold back loading over a
    // body that shows no error.
    if (m_retrying && m_body->state() == ListStateView::State::Error)
        return;
    m_body->showLoading();
}

void StatementPage::showError(const QString& text)
{
    m_retrying = false;
    m_body->showError(text);
}

// Takes over statement, which must not be null: the layout puts it under the content widget, and
// it is deleted when the next one comes.
void StatementPage::setStatement(QWidget* statement)
{
    m_retrying = false;
    if (m_statement) {
        m_statement->setObjectName(QString()); // a lookup by name finds the new one only
        // Hiding frees the old statement's room in the column at once, while its deletion waits
        // for the event loop, so a call that began in one of its own signals can still return to
        // it.
        m_statement->hide();
        m_statement->deleteLater();
    }
    m_statement = statement;
    m_statement->setObjectName(QStringLiteral("statement"));
    m_statementColumn->addWidget(statement);
    m_body->showContent();
}

} // namespace orv::accounts
