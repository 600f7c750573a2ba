/*
 * Builds the delete question and offers it in two forms: ask reports through a callback, confirm
 * through a coroutine. confirm suspends on AnswerAwaiter, which calls ask; the callback stores the
 * reply and queues the resume, and await_resume hands the stored value back. Both forms therefore
 * show the same dialog and get their reply from its finish handler.
 */
#include "widgets/confirm_delete_dialog.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>
#include <optional>

namespace orv {

ConfirmDeleteDialog::ConfirmDeleteDialog(QWidget* context, const QString& title, const QString& sentence)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("confirmDeleteDialog"));
    setPanelWidth(400);
    QVBoxLayout* column = panelLayout();
    auto* heading = plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel());
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(10);
    auto* body = plainLabel(sentence, theme::font(theme::fontSizeBody), theme::textDarkGrey, panel());
    body->setObjectName(QStringLiteral("confirmSentence"));
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_delete = new TextButton(QStringLiteral("Delete"), Icon::Blank, kDeleteRed, [this] { accept(); }, panel());
    m_delete->setObjectName(QStringLiteral("confirmDelete"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);
}

ConfirmDeleteDialog* ConfirmDeleteDialog::ask(QWidget* context, const QString& title, const QString& sentence,
                                              std::function<void(bool)> answer, const QString& action)
{
    auto* dialog = new ConfirmDeleteDialog(context, title, sentence);
    // The constructor labels the button "Delete", so the action replaces both the visible and the
    // spoken name; updateGeometry then lets the layout fit a longer or shorter word.
    dialog->m_delete->setLabel(action);
    dialog->m_delete->setAccessibleName(action);
    dialog->m_delete->updateGeometry();
    // Set before open, so no reply can come while there is no handler.
    dialog->setOnFinished(std::move(answer));
    dialog->open();
    return dialog;
}

namespace {

// Suspends until the dialog answers; resumes on the next event-loop turn, never inside the
// dialog's own handlers or destructor.
struct AnswerAwaiter {
    QWidget* context;
    QString title;
    QString sentence;
    QString action;
    // Held by both the awaiter and the callback, so the callback never needs a pointer to the
    // awaiter. Empty means no reply yet.
    std::shared_ptr<std::optional<bool>> answer = std::make_shared<std::optional<bool>>();

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        ConfirmDeleteDialog::ask(
            context, title, sentence,
            [answer = answer, handle](bool yes) {
                *answer = yes;
                // Posted to the application object, not to the dialog, so the resume still arrives
                // if the dialog is destroyed right after answering.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                                          Qt::QueuedConnection);
            },
            action);
    }
    bool await_resume() const { return answer->value_or(false); }
};

} // namespace

// The strings are taken by value so that the coroutine owns them and does not refer to a caller's
// temporaries.
QCoro::Task<bool> ConfirmDeleteDialog::confirm(QWidget* context, QString title, QString sentence, QString action)
{
    // A named awaiter: GCC 12 mishandles temporaries that live across a co_await.
    AnswerAwaiter awaiter{context, std::move(title), std::move(sentence), std::move(action)};
    co_return co_await awaiter;
}

} // namespace orv
