#include "screens/inventory/color_dialog.h"

#include "providers/app_state.h"
#include "screens/inventory/colors_rules.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv {

ColorDialog* ColorDialog::open(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved)
{
    auto* dialog = new ColorDialog(context, std::move(editing), std::move(onSaved));
    dialog->OverlayDialog::open();
    dialog->m_name->setFocus(Qt::OtherFocusReason);
    return dialog;
}

ColorDialog::ColorDialog(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved)
    : OverlayDialog(context), m_editing(std::move(editing)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("colorDialog"));
    setPanelWidth(kWidth);
    setClosesOnOutsideClick(false);
    QVBoxLayout* column = panelLayout();
    m_title = plainLabel(m_editing ? QStringLiteral("Edit Color") : QStringLiteral("Add Color"),
                         theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel());
    column->addWidget(m_title);
    column->addSpacing(14);

    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, panel());
    m_error->hide();
    column->addWidget(m_error);

    m_name = new QLineEdit(m_editing ? m_editing->name : QString(), panel());
    m_name->setObjectName(QStringLiteral("colorName"));
    column->addWidget(labelledField(QStringLiteral("Name *"), m_name, panel()));
    column->addSpacing(12);
    m_hex = new QLineEdit(m_editing ? m_editing->hexCode : colors::kNewHex, panel());
    m_hex->setObjectName(QStringLiteral("colorHex"));
    m_hex->setPlaceholderText(colors::kNewHex);
    column->addWidget(labelledField(QStringLiteral("Hex Code"), m_hex, panel()));
    column->addSpacing(20);
    connect(m_hex, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(QStringLiteral("colorCancel"));
    actions->addWidget(m_cancel);
    m_save = new PrimaryButton(m_editing ? QStringLiteral("Save") : QStringLiteral("Add"), Icon::Blank, [this] { submit(); }, true);
    m_save->setObjectName(QStringLiteral("colorSave"));
    m_saveSlot = new BusySlot(m_save, panel());
    actions->addWidget(m_saveSlot);
    column->addLayout(actions);
}

QString ColorDialog::title() const { return m_title->text(); }

QString ColorDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

bool ColorDialog::isSaving() const { return m_saveSlot->isBusy(); }

void ColorDialog::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void ColorDialog::setSaving(bool saving)
{
    if (saving)
        m_saveSlot->begin();
    else
        m_saveSlot->end();
    m_cancel->setEnabled(!saving);
}

void ColorDialog::submit()
{
    if (isSaving())
        return;
    if (m_name->text().trimmed().isEmpty()) {
        setError(colors::kNameRequired);
        return;
    }
    setSaving(true);
    setError(QString());
    send(QPointer<ColorDialog>(this), QPointer<QWidget>(parentWidget()), m_editing ? std::optional<QString>(m_editing->id) : std::nullopt,
         colors::body(m_name->text(), m_hex->text()), m_onSaved);
}

QCoro::Task<> ColorDialog::send(QPointer<ColorDialog> dialog, QPointer<QWidget> window, std::optional<QString> id, Json body,
                                   std::function<void()> onSaved)
{
    std::exception_ptr failure;
    try {
        const QString token = appState().auth.token();
        // pathWithId refuses an empty id: an edit never reaches the whole collection.
        if (!id)
            (void)co_await ApiClient::post(QStringLiteral("/colors"), std::move(body), token);
        else
            (void)co_await ApiClient::put(pathWithId(QStringLiteral("/colors"), *id), std::move(body), token);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool open = dialog && !dialog->isAnswered();
    if (!failure) {
        if (onSaved)
            onSaved();
        if (open)
            dialog->accept();
        co_return;
    }
    const QString text = colors::failureText(failure);
    if (open) {
        dialog->setSaving(false);
        dialog->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

} // namespace orv
