/*
 * Builds the body of one credit note's detail page. DocumentDetailView drives it through
 * overrides: read() parses a reply into m_note, buildBody() turns the note into cards, and
 * forget() empties it. Most of the cards come from helpers shared with other sales documents; the
 * information card is made here.
 */
#include "screens/sales/credit_note_detail_view.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "screens/sales/credit_note_rules.h"
#include "screens/sales/sale_detail_cards.h"
#include "screens/sales/sales_badges.h"
#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// Rows follow one another in the order added. The original sale's row is left out when the note
// has no such id, rather than shown blank.
DetailCard* infoCard(const ApiCreditNote& note, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("creditNoteInfoCard"));
    QVBoxLayout* c = card->column();
    c->addWidget(cardHeading(QStringLiteral("Credit Note Details"), card));
    c->addSpacing(4);
    c->addWidget(cardSubheading(QStringLiteral("Credit Note Information"), card));
    c->addWidget(detailRow(QStringLiteral("Credit Note #"), QStringLiteral("#") + QString::number(note.saleNumber), card));
    if (note.originalSaleId)
        c->addWidget(detailRow(QStringLiteral("Original Sale ID"), *note.originalSaleId, card));
    c->addWidget(detailRow(QStringLiteral("Date"), format::dateTime(sentCreatedAt(note)), card));
    c->addWidget(detailRowWidget(QStringLiteral("Status"),
                                 new BadgeChip(note.status, creditNoteStatusVariant(note.status), 12), card));
    // Absent and empty notes are treated alike, so the subheading never stands over nothing.
    if (note.notes && !note.notes->isEmpty()) {
        c->addSpacing(6);
        c->addWidget(cardSubheading(QStringLiteral("Notes"), card));
        auto* text = plainLabel(*note.notes, theme::font(theme::fontSizeCaption), theme::onSurface, card);
        text->setObjectName(QStringLiteral("creditNoteNotes"));
        text->setWordWrap(true);
        c->addWidget(text);
    }
    // Takes the spare height when the card is stretched, which keeps the rows together at the top.
    c->addStretch(1);
    return card;
}

} // namespace

CreditNoteDetailView::CreditNoteDetailView(QWidget* parent)
    : DocumentDetailView(QStringLiteral("Back to Credit Notes"), QStringLiteral("/credit-notes"), parent)
{
    setObjectName(QStringLiteral("creditNoteDetailView"));
    backButton()->setObjectName(QStringLiteral("backToCreditNotes"));
}

QWidget* CreditNoteDetailView::buildBody(QWidget* parent)
{
    // Needs a note: m_note must have been filled by read() and not yet emptied by forget(), as the
    // optional is not checked here.
    const ApiCreditNote& note = *m_note;
    return detailBands(
        [&](QWidget* body) {
            // Braces evaluate their entries from left to right, so the cards are created in the
            // order listed.
            return DetailCards{
                infoCard(note, body), customerCard(note.customer, body),
                itemsCard(QStringLiteral("Items"), creditNoteItemColumns(), creditNoteItemRows(note.items, note.total), body),
                etimsCard(etimsLink(note), creditNoteEtimsFields(note), &DocumentDetailView::openVerificationLink, body),
                paymentCard(QStringLiteral("Payment Summary"), creditNotePaymentRows(note), body)};
        },
        parent);
}

} // namespace orv::sales
