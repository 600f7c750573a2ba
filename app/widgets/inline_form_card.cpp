/*
 * Builds the card as one column: heading row, error banner, an empty body for the owner's fields,
 * and the action row. Taps leave as cancelRequested and saveRequested; the card neither saves nor
 * closes by itself. A save is bracketed by begin() and end(), and the save button's BusySlot holds
 * the busy state that both of them and isSaving() go by.
 */
#include "widgets/inline_form_card.h"

#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

InlineFormCard::InlineFormCard(Icon icon, const QString& title, const QString& saveLabel, Icon saveIcon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("inlineFormCard"));
    setProperty("orvRole", QStringLiteral("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_icon = new IconLabel(icon, 20, theme::primary, this);
    header->addWidget(m_icon);
    m_title = plainLabel(title, theme::font(theme::fontSizeBody + 2, QFont::Bold), theme::onSurface, this);
    m_title->setObjectName(QStringLiteral("formTitle"));
    header->addWidget(m_title);
    header->addStretch(1);
    // begin() leaves this button enabled, so cancelRequested can arrive in the middle of a save
    // and the owner must be ready for it.
    m_headerCancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { emit cancelRequested(); }, this);
    m_headerCancel->setObjectName(QStringLiteral("headerCancel"));
    header->addWidget(m_headerCancel);
    column->addLayout(header);

    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, this);
    m_error->setObjectName(QStringLiteral("formError"));
    // Hidden until setError() gets a text; the empty body below it takes the fields later without
    // moving the banner or the buttons.
    m_error->hide();
    column->addWidget(m_error);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_bottomCancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { emit cancelRequested(); }, this);
    m_bottomCancel->setObjectName(QStringLiteral("bottomCancel"));
    actions->addWidget(m_bottomCancel);
    m_save = new PrimaryButton(saveLabel, saveIcon, [this] { emit saveRequested(); }, true);
    m_save->setObjectName(QStringLiteral("formSave"));
    m_saveSlot = new BusySlot(m_save, PrimaryButton::Busy::SpinnerForIcon, this);
    actions->addWidget(m_saveSlot);
    column->addLayout(actions);
}

void InlineFormCard::setHeading(Icon icon, const QString& title)
{
    m_icon->setIcon(icon);
    m_title->setText(title);
}

QString InlineFormCard::title() const { return m_title->text(); }

void InlineFormCard::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// isHidden() looks at the banner's own flag, not at whether it is on screen, so an error set
// before the card is shown is still returned.
QString InlineFormCard::error() const { return m_error->isHidden() ? QString() : m_error->text(); }

// A refusal by the slot returns before anything is touched, so a second submit cannot start. After
// true the owner must call end() on success and on failure alike, or the bottom Cancel stays
// disabled.
bool InlineFormCard::begin()
{
    if (!m_saveSlot->begin())
        return false;
    m_bottomCancel->setEnabled(false);
    return true;
}

void InlineFormCard::end()
{
    m_saveSlot->end();
    m_bottomCancel->setEnabled(true);
}

bool InlineFormCard::isSaving() const { return m_saveSlot->isBusy(); }

} // namespace orv
