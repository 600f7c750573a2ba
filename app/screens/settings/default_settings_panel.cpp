/*
 * A form for three defaults: customer, payment method and paper size. Three provider subscriptions
 * all lead to refresh(), which fills m_choices once, as soon as the settings and both lists have
 * arrived; from then on the user's edits own it. Every edit goes through a choose method that
 * changes m_choices, redraws the form with showChoices() and drops an old success message. Saving
 * is possible only after that first fill: save() marks the slot busy and starts the coroutine
 * runSave(), which reports through setMessages(), or in the window's message bar if the panel is
 * gone by then.
 */
#include "screens/settings/default_settings_panel.h"

#include "providers/app_state.h"
#include "screens/settings/default_pickers.h"
#include "screens/settings/default_settings_save.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv::settings {

namespace {

// The two ends of the Save button's gradient while saving is not possible yet.
const QColor kUnavailableTop{0xA7, 0xD8, 0xB8};
const QColor kUnavailableBottom{0x8C, 0xBF, 0x9E};

// A copy of the list, or an empty one while it is loading or has failed. A picker opened that
// early therefore offers just its none entry.
template <class T>
std::vector<T> listOf(const AsyncValue<std::vector<T>>& value)
{
    const auto* list = value.valueOrNull();
    return list ? *list : std::vector<T>{};
}

// Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
// here. Widgets inside a nested layout would be left behind; the columns cleared this way hold
// widgets only.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

DefaultSettingsPanel::DefaultSettingsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("defaultSettingsPanel"));
    auto* scroll = m_scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("orgFormPage"));
    scroll->setWidget(m_page);
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* head = new QVBoxLayout;
    head->setSpacing(4);
    QLabel* heading = plainLabel(kTitle, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, m_page);
    heading->setObjectName(QStringLiteral("formTitle"));
    head->addWidget(heading);
    QLabel* sub = plainLabel(QStringLiteral("Configure defaults used across POS and sales."),
                             theme::font(theme::fontSizeCaption), theme::textMuted, m_page);
    sub->setObjectName(QStringLiteral("formLine"));
    head->addWidget(sub);
    column->addLayout(head);

    m_banners = new QVBoxLayout;
    m_banners->setSpacing(8);
    column->addLayout(m_banners);

    // Default customer.
    auto* customerBox = new QWidget(m_page);
    auto* customerColumn = new QVBoxLayout(customerBox);
    customerColumn->setContentsMargins(0, 0, 0, 0);
    customerColumn->setSpacing(10);
    m_customerField = new PickerField(QStringLiteral("Select customer\u2026"), customerBox);
    m_customerField->setObjectName(QStringLiteral("customerPickerField"));
    // The pickers can be opened before the form is filled, since only Save waits for the lists.
    connect(m_customerField, &QAbstractButton::clicked, this, &DefaultSettingsPanel::openCustomerPicker);
    customerColumn->addWidget(m_customerField);
    m_customerCard = new QVBoxLayout;
    customerColumn->addLayout(m_customerCard);
    column->addWidget(section(QStringLiteral("defaultCustomerSection"), QStringLiteral("Default Customer"),
                              QStringLiteral("Pre-selected customer in POS and Make Sale."), customerBox));

    // Default payment method.
    auto* methodBox = new QWidget(m_page);
    auto* methodColumn = new QVBoxLayout(methodBox);
    methodColumn->setContentsMargins(0, 0, 0, 0);
    methodColumn->setSpacing(10);
    m_methodField = new PickerField(QStringLiteral("Select payment method\u2026"), methodBox);
    m_methodField->setObjectName(QStringLiteral("methodPickerField"));
    connect(m_methodField, &QAbstractButton::clicked, this, &DefaultSettingsPanel::openMethodPicker);
    methodColumn->addWidget(m_methodField);
    m_methodCard = new QVBoxLayout;
    methodColumn->addLayout(m_methodCard);
    column->addWidget(section(QStringLiteral("defaultMethodSection"), QStringLiteral("Default Payment Method"),
                              QStringLiteral("Pre-selected payment method in POS and Make Sale."), methodBox));

    // Paper size.
    auto* paperBox = new QWidget(m_page);
    auto* paperColumn = new QVBoxLayout(paperBox);
    paperColumn->setContentsMargins(0, 0, 0, 0);
    paperColumn->setSpacing(8);
    m_paper = new QComboBox(paperBox);
    m_paper->setObjectName(QStringLiteral("paperSizeCombo"));
    m_paper->setAccessibleName(QStringLiteral("Default Paper Size"));
    m_paper->setMinimumWidth(240);
    for (const settings::PaperEntry& entry : settings::paperEntries())
        m_paper->addItem(entry.label, entry.value);
    // The signal activated comes from the user's choice alone. With currentIndexChanged, the
    // setCurrentIndex() in showChoices() would call choosePaper() again.
    connect(m_paper, &QComboBox::activated, this, &DefaultSettingsPanel::choosePaper);
    paperColumn->addWidget(m_paper, 0, Qt::AlignLeft);
    m_paperCurrent = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, paperBox);
    m_paperCurrent->setObjectName(QStringLiteral("paperSizeCurrent"));
    paperColumn->addWidget(m_paperCurrent);
    column->addWidget(section(QStringLiteral("defaultPaperSection"), QStringLiteral("Default Paper Size"),
                              QStringLiteral("Used for printing receipts and invoices."), paperBox));

    // Save, with the spinner and "Saving…" while it runs, and why it is not available yet.
    m_saveButton = new PrimaryButton(QStringLiteral("Save Default Settings"), Icon::Save, [this] { save(); }, false);
    // What a tap does, and whether the button is enabled, is set again by updateSaveState() on
    // each refresh.
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_slot = new BusySlot(m_saveButton, m_page);
    m_savingText = plainLabel(QStringLiteral("Saving\u2026"), theme::font(theme::fontSizeBody), theme::textMuted, m_page);
    m_savingText->setObjectName(QStringLiteral("savingText"));
    m_savingText->hide();
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addWidget(m_slot);
    actions->addWidget(m_savingText);
    actions->addStretch(1);
    column->addLayout(actions);
    auto* lineRow = new QHBoxLayout;
    lineRow->setSpacing(8);
    m_saveLine = wrappingLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, m_page);
    m_saveLine->setObjectName(QStringLiteral("saveAvailability"));
    lineRow->addWidget(m_saveLine, 1);
    m_listsRetry = new TextButton(QStringLiteral("Retry"), Icon::Refresh, theme::primary, [this] { retryLists(); }, m_page);
    m_listsRetry->setObjectName(QStringLiteral("listsRetry"));
    lineRow->addWidget(m_listsRetry, 0, Qt::AlignTop);
    column->addLayout(lineRow);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Wraps the scrolling form, so loading or failed settings replace the whole page. A failed
    // customer or method list doesn't: it shows only in the line beside Save.
    m_states = new ListStateView(scroll, this);
    m_states->setFailureIcon(Icon::CloudOff);
    connect(m_states, &ListStateView::retryRequested, this, &DefaultSettingsPanel::retrySettings);
    layout->addWidget(m_states);

    // Subscribed at the very end, because refresh() touches the state view, the fields, the cards
    // and the Save button, which must all exist by then.
    AppState& s = appState();
    m_settingsWatch = s.orgSettingsProvider.subscribe([this] { refresh(); });
    m_customersWatch = s.allCustomersProvider.subscribe([this] { refresh(); });
    m_methodsWatch = s.paymentMethodsProvider.subscribe([this] { refresh(); });
    // Draws the empty choices first, so that the fields show their hints; refresh() then takes in
    // whatever the providers already hold.
    showChoices();
    refresh();
}

// The slot is the single record of a running save; there is no separate flag to keep in step.
bool DefaultSettingsPanel::isSaving() const { return m_slot->isBusy(); }

QWidget* DefaultSettingsPanel::section(const QString& name, const QString& title, const QString& description,
                                       QWidget* content)
{
    auto* card = new QFrame(m_page);
    card->setObjectName(name);
    card->setProperty("orvRole", QStringLiteral("card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(4);
    QLabel* heading = plainLabel(title, theme::font(theme::fontSizeBody + 1, QFont::Bold), theme::onSurface, card);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(heading);
    QLabel* line = wrappingLabel(description, theme::font(theme::fontSizeCaption), theme::textMuted, card);
    line->setObjectName(QStringLiteral("sectionLine"));
    column->addWidget(line);
    column->addSpacing(10);
    // The content was made under the page, before this card existed, and now moves into it.
    content->setParent(card);
    column->addWidget(content);
    return card;
}

// Called for a change in any of the three providers. The settings alone decide what the page
// shows, and a value counts before an error, so the form stays up if a provider holds both.
void DefaultSettingsPanel::refresh()
{
    AppState& s = appState();
    const auto& settingsValue = s.orgSettingsProvider.get();
    if (const auto* list = settingsValue.valueOrNull()) {
        const auto& customers = s.allCustomersProvider.get();
        const auto& methods = s.paymentMethodsProvider.get();
        // Happens once. Without the m_initialised test, a later change in a provider would
        // overwrite what the user has chosen but not saved. All three values are needed together,
        // as the initial choices are worked out from the stored settings and both lists.
        if (!m_initialised && customers.hasValue() && methods.hasValue()) {
            *m_known = settings::settingsByKey(*list);
            m_choices = settings::initialChoices(*m_known, *customers.valueOrNull(), *methods.valueOrNull());
            m_initialised = true;
            showChoices();
        }
        m_states->showContent();
    } else if (settingsValue.hasError()) {
        m_states->showError(settingsValue.errorMessage());
    } else {
        m_states->showLoading();
    }
    // Outside the branches, because the line beside Save also depends on the lists, which can
    // change while the settings don't.
    updateSaveState();
}

void DefaultSettingsPanel::retrySettings()
{
    // Lets the reloaded settings fill the choices afresh. Cleared before the reload starts, so a
    // refresh() that it sets off already sees the flag down.
    m_initialised = false;
    appState().orgSettingsProvider.invalidate();
}

// Reloads only what failed; a list that has arrived is kept.
void DefaultSettingsPanel::retryLists()
{
    AppState& s = appState();
    if (s.allCustomersProvider.get().hasError())
        s.allCustomersProvider.invalidate();
    if (s.paymentMethodsProvider.get().hasError())
        s.paymentMethodsProvider.invalidate();
}

void DefaultSettingsPanel::updateSaveState()
{
    // An empty callback while the form is not filled, so a tap does nothing then; save() tests the
    // same flag once more.
    m_saveButton->setOnTap(m_initialised ? TapButton::Callback([this] { save(); }) : TapButton::Callback());
    m_saveButton->setEnabled(m_initialised);
    // A Save that cannot act yet looks faded, not merely deaf to clicks.
    auto* button = static_cast<PrimaryButton*>(m_saveButton);
    if (m_initialised)
        button->setTone(theme::gradientTop, theme::gradientBottom);
    else
        button->setTone(kUnavailableTop, kUnavailableBottom);
    if (m_initialised) {
        m_saveLine->hide();
        m_listsRetry->hide();
        return;
    }
    AppState& s = appState();
    const auto& customers = s.allCustomersProvider.get();
    const auto& methods = s.paymentMethodsProvider.get();
    // If both lists failed, the customers' error is the one shown, though Retry reloads both. With
    // no failure the line says that the lists are awaited, and Retry is hidden.
    const std::exception_ptr failure = customers.hasError() ? customers.error() : methods.error();
    m_saveLine->setText(failure ? settings::kListsFailedPrefix + orv::errorMessage(failure) : settings::kWaitingForLists);
    m_saveLine->show();
    m_listsRetry->setVisible(bool(failure));
}

// Redraws everything from m_choices and reads nothing back from the widgets, so callers change
// m_choices first. The cards are made anew each time; a default that isn't set has no card, and
// its field returns to the hint.
void DefaultSettingsPanel::showChoices()
{
    clearLayout(m_customerCard);
    if (const auto& c = m_choices.customer) {
        m_customerField->setChoice(c->name);
        auto* card = new SelectedCard(c->name, settings::customerSubtitle(*c), QStringLiteral("\u2713 Set as default customer"),
                                      [this] { chooseCustomer(std::nullopt); }, m_page);
        card->setObjectName(QStringLiteral("customerSelectedCard"));
        m_customerCard->addWidget(card);
    } else {
        m_customerField->setChoice(QString());
    }
    clearLayout(m_methodCard);
    if (const auto& m = m_choices.method) {
        m_methodField->setChoice(m->name, settings::methodCode(*m));
        auto* card = new SelectedCard(m->name, settings::methodCode(*m), QStringLiteral("\u2713 Set as default payment method"),
                                      [this] { chooseMethod(std::nullopt); }, m_page);
        card->setObjectName(QStringLiteral("methodSelectedCard"));
        m_methodCard->addWidget(card);
    } else {
        m_methodField->setChoice(QString());
    }
    // Also puts the combo box in line with a paper size that came from the stored settings.
    m_paper->setCurrentIndex(settings::paperIndex(m_choices.paperSize));
    m_paperCurrent->setText(QStringLiteral("Current: ") + m_choices.paperSize);
}

void DefaultSettingsPanel::openCustomerPicker()
{
    // The callback holds a guarded pointer, which turns null if the panel is deleted while the
    // dialog is still open; a plain this would dangle. The dialog works on its own copy of the
    // list as it was when opened.
    QPointer<DefaultSettingsPanel> self(this);
    CustomerPickerDialog::open(this, listOf(appState().allCustomersProvider.get()), m_choices.customer,
                               [self](std::optional<ApiCustomer> c) {
                                   if (self)
                                       self->chooseCustomer(std::move(c));
                               });
}

void DefaultSettingsPanel::openMethodPicker()
{
    QPointer<DefaultSettingsPanel> self(this);
    PaymentPickerDialog::open(this, listOf(appState().paymentMethodsProvider.get()), m_choices.method,
                              [self](std::optional<ApiPaymentMethod> m) {
                                  if (self)
                                      self->chooseMethod(std::move(m));
                              });
}

// Serves both the picker and the card's close icon, which passes an empty optional. The keep flag
// falls even when the same customer is picked again, as the user has now decided.
void DefaultSettingsPanel::chooseCustomer(std::optional<ApiCustomer> customer)
{
    m_choices.customer = std::move(customer);
    m_choices.keepStoredCustomer = false;
    showChoices();
    // The success message spoke of the choices before this change, so it goes; an error stays
    // until the next save.
    setMessages(std::nullopt, m_error);
}

void DefaultSettingsPanel::chooseMethod(std::optional<ApiPaymentMethod> method)
{
    m_choices.method = std::move(method);
    m_choices.keepStoredMethod = false;
    showChoices();
    setMessages(std::nullopt, m_error);
}

// The combo box was filled from paperEntries() in order, so its index is also the index of the
// entry; -1, for no selection, is ignored.
void DefaultSettingsPanel::choosePaper(int index)
{
    const auto& entries = settings::paperEntries();
    if (index < 0 || index >= int(entries.size()))
        return;
    m_choices.paperSize = entries[std::size_t(index)].value;
    showChoices();
    setMessages(std::nullopt, m_error);
}

void DefaultSettingsPanel::save()
{
    // The form is tested first, so the slot is not marked busy for a save that won't run. When
    // begin() refuses, the call ends here, before messages are cleared or a second save starts.
    if (!m_initialised || !m_slot->begin())
        return;
    m_savingText->show();
    setMessages(std::nullopt, std::nullopt);
    runSave();
}

// Runs inside save() up to its first real wait and goes on later from the event loop, when the
// panel may have been deleted. Everything needed after the wait is therefore a local.
QCoro::Task<> DefaultSettingsPanel::runSave()
{
    QPointer<DefaultSettingsPanel> self(this);
    // Fetched before the wait, because window() can't be asked once the panel is gone.
    QPointer<QWidget> host(window());
    const QString token = appState().auth.token();
    // The plan is worked out from m_choices now, so a default changed while the save is running is
    // not part of it.
    auto saving = settings::saveDefaults(m_known, settings::savePlan(m_choices), token);
    const bool saved = co_await std::move(saving);
    const QString& text = saved ? settings::kDefaultsSaved : settings::kDefaultsNotSaved;
    // From here no member may be touched unless self is still set. The user still learns the
    // outcome, provided that the window lives on.
    if (!self) {
        if (host)
            MessageBar::show(host, text, saved ? MessageKind::Confirm : MessageKind::Error);
        co_return;
    }
    // Ends the busy state on success and on failure alike, so that Save can be used again.
    m_slot->end();
    m_savingText->hide();
    if (saved)
        setMessages(text, std::nullopt);
    else
        setMessages(std::nullopt, text);
    // The save button is under the three sections: a form scrolled down to it brings its result
    // into view.
    if (QLayoutItem* banner = m_banners->itemAt(0)) {
        // The banner has only just been added and has no position yet. Laying out the page at once
        // gives it one; otherwise the scroll would aim at the wrong place.
        m_page->layout()->activate();
        m_scroll->ensureWidgetVisible(banner->widget(), 0, 16);
    }
}

// Replaces both messages together, so a caller that wants to keep one passes it in again, as the
// choose methods do with m_error. The arguments are taken by value, which makes passing the member
// itself work.
void DefaultSettingsPanel::setMessages(std::optional<QString> success, std::optional<QString> error)
{
    m_success = std::move(success);
    m_error = std::move(error);
    clearLayout(m_banners);
    if (m_success) {
        auto* banner = new FormBanner(FormBanner::Kind::Success, *m_success, true, m_page);
        // Only the success banner can be dismissed by its close signal; the error goes when a new
        // save begins.
        connect(banner, &FormBanner::closeRequested, this, [this] { setMessages(std::nullopt, m_error); });
        m_banners->addWidget(banner);
    }
    if (m_error)
        m_banners->addWidget(new FormBanner(FormBanner::Kind::Error, *m_error, false, m_page));
}

} // namespace orv::settings
