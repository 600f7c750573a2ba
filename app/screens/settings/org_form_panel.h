#pragma once
// What the organisation and eTIMS forms share: both edit the organisation's own record through
// the one organisation query. While it loads a spinner, on failure its text, else the form,
// filled once (later refreshes never overwrite what the user typed). A save shows a spinner in
// place of its button and ends in a green or red banner; a save that ends after the panel was
// closed reports in the window's message bar instead.
#include "models/administration_models.h"
#include "screens/settings/org_forms.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class BusySlot;
class FormBanner;
class ListStateView;

namespace settings {

class OrgFormPanel : public QWidget {
    Q_OBJECT
public:
    bool isPopulated() const { return m_populated; }
    bool isSaving() const;
    const std::optional<QString>& successMessage() const { return m_success; }
    const std::optional<QString>& errorMessage() const { return m_error; }

    // What the save button does.
    void save();

protected:
    // retry: whether a failed load offers "Retry" (the organisation form does, eTIMS does not).
    OrgFormPanel(const QString& title, const QString& line, const QString& saveLabel, bool retry, QWidget* parent);

    // Subclasses add their content here, then call start() at the end of their constructor.
    QVBoxLayout* formColumn() const { return m_form; }
    void start();

    virtual void populate(const ApiOrgDetail& org) = 0;
    // Checked before anything is sent; a refusal shows as the error banner.
    virtual std::optional<QString> refusal() const { return std::nullopt; }
    virtual QCoro::Task<settings::SaveOutcome> send() = 0;

    // The shared pieces of both forms: a white card with a grid of labelled fields.
    static QGridLayout* addCard(QVBoxLayout* column, const QString& name);
    static QLineEdit* lineField(QGridLayout* grid, int row, int column, int span, const QString& label,
                                const QString& name, const QString& hint = {});
    // Fills a field showing the start of its text: a long name in a narrow field reads from
    // its first letter, not its last.
    static void fill(QLineEdit* field, const QString& text);
    static QPlainTextEdit* textField(QGridLayout* grid, int row, int column, int span, const QString& label,
                                     const QString& name, int lines);

private:
    void show();
    void retry();
    void setMessages(std::optional<QString> success, std::optional<QString> error);
    QCoro::Task<> runSave();

    ListStateView* m_states;
    QScrollArea* m_scroll;
    QVBoxLayout* m_form;
    QVBoxLayout* m_banners;
    BusySlot* m_slot;
    bool m_populated = false;
    std::optional<QString> m_success;
    std::optional<QString> m_error;
    Subscription m_subscription;
};

} // namespace settings
} // namespace orv
