/*
 * Builds the page, inputs and banner that the expense screens are put together from, so they share
 * one look, field height and date format. scrollingPage() comes first: it fills the owner and
 * returns a page whose column the caller fills with headings, captioned fields and rows before
 * giving the page to the scroll area. The input helpers make bare widgets, which field() wraps
 * with a caption and halves() can pair in a row. No state is kept between calls.
 */
#include "screens/expenses/expense_form_kit.h"

#include "core/clock.h"
#include "screens/expenses/expense_rules.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/doc_table.h"
#include "widgets/finance_kit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace orv::expenses {

ScrollingPage scrollingPage(QWidget* owner, const QString& pageName, const QMargins& margins, int spacing)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(owner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // Created without a parent: the scroll area takes ownership only when the caller passes the
    // page to setWidget(), after its column is filled.
    auto* page = new QWidget;
    page->setObjectName(pageName);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return {scroll, page, column};
}

QLabel* pageTitle(const QString& text, QWidget* page)
{
    return plainLabel(text, theme::font(20, QFont::Bold), theme::onSurface, page);
}

void addPageHeading(QVBoxLayout* column, const QString& title, const QString& sentence, QWidget* page)
{
    column->addWidget(pageTitle(title, page));
    column->addWidget(plainLabel(sentence, theme::font(13), theme::textMuted, page));
    column->addSpacing(16);
}

QWidget* field(const QString& caption, QWidget* input, QWidget* parent)
{
    return labelledField(finance::fieldCaption(caption), input, FieldLook::Finance, parent);
}

QBoxLayout* halves(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Both halves are held to the top, so a message that appears under one field makes the row
    // taller without shifting the field beside it.
    row->addWidget(left, 1, Qt::AlignTop);
    // An empty widget, not a stretch, so the spacing between the halves counts on both rows.
    row->addWidget(right ? right : new QWidget, 1, Qt::AlignTop);
    return row;
}

QLineEdit* line(const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    edit->setFixedHeight(kFieldHeight);
    return edit;
}

QPlainTextEdit* noteField(QWidget* parent)
{
    auto* note = new QPlainTextEdit(parent);
    note->setPlaceholderText(QStringLiteral("Add a note…"));
    note->setTabChangesFocus(true);
    AppTheme::setFieldLook(note, FieldLook::Finance);
    // Measured after the look is applied, so a font set by the look counts. With a line spacing of
    // 17 px the note is 17 * 3 + 20 = 71 px high.
    note->setFixedHeight(QFontMetrics(note->font()).lineSpacing() * 3 + 20);
    return note;
}

DateField* dateField(QWidget* parent)
{
    auto* date = new DateField(parent);
    date->setDisplayFormat(kDateFormat);
    date->setHint(QStringLiteral("YYYY-MM-DD"));
    date->setFixedHeight(kFieldHeight);
    // The bounds are a function, not fixed values: each call reads the field's current day and the
    // clock again, so a form left open past midnight falls back to the new day.
    date->setBounds([date] {
        const QDate today = clock::nowLocal().toQDateTime().date();
        return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), date->date().value_or(today)};
    });
    return date;
}

FormBanner* errorBanner(QWidget* parent)
{
    auto* banner = new FormBanner(FormBanner::Kind::Error, QString(), false, parent);
    banner->hide();
    return banner;
}

void useListLook(DocTable* table)
{
    table->setHeadingLook(QStringLiteral("finance"));
    table->setIconHoverLook({7, 0.10});
}

} // namespace orv::expenses
