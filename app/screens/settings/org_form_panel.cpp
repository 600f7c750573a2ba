/*
 * Runs the life of an organisation form: build the page, follow the organisation query, fill the
 * fields once, save and report. The subclass constructor adds its fields and then starts the
 * subscription, after which each change of the query picks the loading, error or content view. A
 * save goes from the refusal check to the busy button, then to a coroutine that awaits the
 * subclass's send and turns its outcome into a banner. The populated flag and the busy slot are
 * the state that keeps refreshes and repeated saves from disturbing the form.
 */
#include "screens/settings/org_form_panel.h"

#include "providers/app_state.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv::settings {

OrgFormPanel::OrgFormPanel(const QString& title, const QString& line, const QString& saveLabel, bool retry,
                           QWidget* parent)
    : QWidget(parent)
{
    auto* scroll = m_scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("orgFormPage"));
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* head = new QVBoxLayout;
    head->setSpacing(4);
    QLabel* heading = plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, page);
    heading->setObjectName(QStringLiteral("formTitle"));
    head->addWidget(heading);
    QLabel* sub = plainLabel(line, theme::font(theme::fontSizeCaption), theme::textMuted, page);
    sub->setObjectName(QStringLiteral("formLine"));
    sub->setWordWrap(true);
    head->addWidget(sub);
    column->addLayout(head);

    // Starts empty and takes no banner until a save is refused or ends; it sits above the fields.
    m_banners = new QVBoxLayout;
    m_banners->setSpacing(8);
    column->addLayout(m_banners);

    m_form = new QVBoxLayout;
    m_form->setSpacing(16);
    column->addLayout(m_form);

    auto* button = new PrimaryButton(saveLabel, Icon::Save, [this] { save(); }, false);
    button->setObjectName(QStringLiteral("saveButton"));
    m_slot = new BusySlot(button, page);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_slot);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_states = new ListStateView(scroll, this);
    layout->addWidget(m_states);
    if (retry) {
        m_states->setFailureIcon(Icon::CloudOff);
        connect(m_states, &ListStateView::retryRequested, this, &OrgFormPanel::retry);
    } else {
        // The failure text alone.
        m_states->setFailureIcon(Icon::Blank);
        m_states->retryButton()->hide();
    }
}

// Kept out of the base constructor because showing may call the pure virtual populate(), which
// cannot reach the subclass until the base part is built. The direct show() sets the first view
// without waiting for a change in the query.
void OrgFormPanel::start()
{
    m_subscription = appState().orgDetailsProvider.subscribe([this] { show(); });
    show();
}

bool OrgFormPanel::isSaving() const { return m_slot->isBusy(); }

void OrgFormPanel::show()
{
    const auto& value = appState().orgDetailsProvider.get();
    // A value is tested before an error, so the form stays on screen for as long as the query
    // holds a value.
    if (const ApiOrgDetail* org = value.valueOrNull()) {
        // A successful save invalidates the query, so a fresh value arrives here too; the flag
        // keeps it from replacing text typed since.
        if (!m_populated) {
            populate(*org);
            m_populated = true;
        }
        m_states->showContent();
    } else if (value.hasError()) {
        m_states->showError(value.errorMessage());
    } else {
        m_states->showLoading();
    }
}

void OrgFormPanel::retry()
{
    // Cleared so that the next value to arrive fills the form.
    m_populated = false;
    appState().orgDetailsProvider.invalidate();
}

void OrgFormPanel::save()
{
    // The method is public, so a second call can come from elsewhere than the button; it is
    // dropped while a save runs.
    if (isSaving())
        return;
    if (std::optional<QString> refused = refusal()) {
        setMessages(std::nullopt, std::move(refused));
        return;
    }
    // Marked busy before the coroutine starts, so isSaving() already holds when the request goes
    // out. The old banners go at the same time.
    m_slot->begin();
    setMessages(std::nullopt, std::nullopt);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runSave();
}

QCoro::Task<> OrgFormPanel::runSave()
{
    // Both pointers are taken before the wait, as panel and window may be deleted during it. The
    // window has to be asked for now, since a deleted panel can no longer name it.
    QPointer<OrgFormPanel> self(this);
    QPointer<QWidget> host(window());
    auto sending = send();
    // Nothing is caught here, so send() must report failure through its outcome; an exception
    // would skip end() and leave the form busy.
    const settings::SaveOutcome outcome = co_await std::move(sending);
    if (!self) {
        // The panel was closed meanwhile: the outcome still reaches the user.
        if (host)
            MessageBar::show(host, outcome.message, outcome.saved ? MessageKind::Confirm : MessageKind::Error);
        co_return;
    }
    m_slot->end();
    if (outcome.saved)
        setMessages(outcome.message, std::nullopt);
    else
        setMessages(std::nullopt, outcome.message);
}

void OrgFormPanel::setMessages(std::optional<QString> success, std::optional<QString> error)
{
    m_success = std::move(success);
    m_error = std::move(error);
    // takeAt() hands over the layout item but not its widget, so both are deleted; it returns null
    // once the layout is empty, which ends the loop.
    while (QLayoutItem* item = m_banners->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* page = m_slot->parentWidget();
    if (m_success)
        m_banners->addWidget(new FormBanner(FormBanner::Kind::Success, *m_success, false, page));
    if (m_error)
        m_banners->addWidget(new FormBanner(FormBanner::Kind::Error, *m_error, false, page));
    // The save button is under the fields: a form scrolled down to it brings its banner into view.
    if (m_banners->count() > 0) {
        // A new banner has no position until the layout has run, so it is run now; otherwise the
        // scroll below would aim at stale geometry.
        page->layout()->activate();
        m_scroll->ensureWidgetVisible(m_banners->itemAt(0)->widget(), 0, 16);
    }
}

// The grid's parent widget is the card, which the field helpers use as the parent for their
// labelled fields.
QGridLayout* OrgFormPanel::addCard(QVBoxLayout* column, const QString& name)
{
    auto* card = new QFrame;
    card->setObjectName(name);
    card->setProperty("orvRole", QStringLiteral("card"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    column->addWidget(card);
    return grid;
}

QLineEdit* OrgFormPanel::lineField(QGridLayout* grid, int row, int column, int span, const QString& label,
                                   const QString& name, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    grid->addWidget(labelledField(label, edit, grid->parentWidget()), row, column, 1, span);
    return edit;
}

void OrgFormPanel::fill(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

QPlainTextEdit* OrgFormPanel::textField(QGridLayout* grid, int row, int column, int span, const QString& label,
                                        const QString& name, int lines)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    // Tab moves on to the next field instead of typing a tab character.
    edit->setTabChangesFocus(true);
    const int lineHeight = QFontMetrics(edit->font()).lineSpacing();
    // Fixed height, so longer text scrolls inside. Three lines at a spacing of 17 px give 3 * 17 +
    // 20 + 2 = 73 px.
    edit->setFixedHeight(lines * lineHeight + 2 * 10 + 2);
    grid->addWidget(labelledField(label, edit, grid->parentWidget()), row, column, 1, span);
    return edit;
}

} // namespace orv::settings
