/*
 * Shows a customer form in an overlay and saves it, as a new customer when none was given and as
 * an update otherwise. open() builds and shows the dialog, submit() prepares the request, and the
 * coroutine save() sends it and reports back. Cancel and close stay usable during a request, so
 * save() must allow for a dialog that was answered or destroyed in the meantime. It therefore
 * carries its own copies of all it needs.
 */
#include "screens/customers/customer_dialog.h"

#include "providers/app_state.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/dialog_parts.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::customers {

namespace {
const QColor kHeaderGround{0xF0, 0xFD, 0xF4};
} // namespace

// The base call is qualified because this static open() hides the inherited one. Focus is given
// with the Tab reason, on which a QLineEdit selects its text, so typing in an edit dialog replaces
// the old name.
CustomerDialog* CustomerDialog::open(QWidget* context, std::optional<ApiCustomer> customer, std::function<void()> onSaved)
{
    auto* dialog = new CustomerDialog(context, std::move(customer), std::move(onSaved));
    dialog->OverlayDialog::open();
    dialog->m_form->nameEdit()->setFocus(Qt::TabFocusReason);
    return dialog;
}

CustomerDialog::CustomerDialog(QWidget* context, std::optional<ApiCustomer> customer, std::function<void()> onSaved)
    : OverlayDialog(context), m_customer(std::move(customer)), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("customerDialog"));
    setPanelWidth(kWidth);
    QVBoxLayout* column = panelLayout();
    // The panel has no margins of its own, so the header band reaches its edges; body and footer
    // each set their own.
    column->setContentsMargins(0, 0, 0, 0);

    m_header = new DialogHeader(isEdit() ? Icon::Edit : Icon::PersonAdd, theme::primary, kHeaderGround,
                                isEdit() ? QStringLiteral("Edit Customer") : QStringLiteral("Add Customer"), QString(),
                                [this] { reject(); }, panel());
    m_close = m_header->closeButton();
    column->addWidget(m_header);

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(24, 20, 24, 8);
    body->setSpacing(14);
    m_banner = new FormBanner(FormBanner::Kind::Error, QString(), false, content);
    m_banner->setObjectName(QStringLiteral("customerDialogError"));
    m_banner->hide();
    body->addWidget(m_banner);
    m_form = new CustomerForm(dialogLook(), fieldsOf(m_customer), content);
    body->addWidget(m_form);
    // The stretch of 1 gives the body the spare height, which keeps the header at the top and the
    // footer at the bottom.
    column->addWidget(new DialogBody(content, panel()), 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 20);
    footer->setSpacing(10);
    footer->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(QStringLiteral("customerDialogCancel"));
    footer->addWidget(m_cancel);
    m_save = new PrimaryButton(isEdit() ? QStringLiteral("Update Customer") : QStringLiteral("Create Customer"), Icon::Check,
                               [this] { submit(); }, true);
    m_save->setObjectName(QStringLiteral("customerDialogSave"));
    m_saveSlot = new BusySlot(m_save, panel());
    m_saveSlot->setObjectName(QStringLiteral("customerDialogSaveSlot"));
    footer->addWidget(m_saveSlot);
    column->addLayout(footer);
}

QString CustomerDialog::title() const { return m_header->title(); }

// Does nothing while a save is running or when the form does not validate.
void CustomerDialog::submit()
{
    if (m_saveSlot->isBusy() || !m_form->validate())
        return;
    Json body;
    QString path;
    // Building the body or the path can itself throw an ApiException. It is caught before the slot
    // becomes busy, so the dialog stays editable with the message in the banner and there is no
    // busy state to undo.
    try {
        body = customerBody(m_form->fields());
        path = savePath(m_customer);
    } catch (const ApiException& e) {
        m_banner->setText(e.message());
        m_banner->show();
        return;
    }
    m_saveSlot->begin();
    m_banner->hide();
    // Whether to create is decided here from m_customer, since save() cannot rely on the dialog's
    // members later. m_onSaved is passed as a copy for the same reason.
    save(QPointer<CustomerDialog>(this), QPointer<QWidget>(parentWidget()), !m_customer, std::move(path), std::move(body),
         m_onSaved);
}

// Sends a POST for a new customer and a PUT for an existing one. The token is read inside the try,
// so a failure there is reported like a failed request.
QCoro::Task<> CustomerDialog::save(QPointer<CustomerDialog> self, QPointer<QWidget> window, bool create, QString path,
                                   Json body, std::function<void()> onSaved)
{
    std::optional<QString> failure;
    try {
        const QString token = appState().auth.token();
        QCoro::Task<WriteReply> request = create ? postWrite(path, std::move(body), token)
                                                 : putWrite(path, std::move(body), token);
        (void)co_await std::move(request);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        failure = kSaveFailed;
    }
    if (failure) {
        // A cancelled dialog may still exist as an object, so testing the pointer alone is not
        // enough: the banner is used only if the dialog is also unanswered. Otherwise the error
        // goes to the window.
        if (self && !self->isAnswered()) {
            self->m_saveSlot->end();
            self->m_banner->setText(*failure);
            self->m_banner->show();
        } else if (window) {
            MessageBar::error(window, *failure);
        }
        co_return;
    }
    // The list's refresh and the pick-list's run whether or not the dialog is still open.
    if (onSaved)
        onSaved();
    appState().allCustomersProvider.invalidate();
    // Accepts only a dialog that is still open, so one cancelled during the save is not answered a
    // second time.
    if (self && !self->isAnswered())
        self->accept();
}

} // namespace orv::customers
