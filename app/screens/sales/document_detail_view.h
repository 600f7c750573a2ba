#pragma once
// One document opened from a sales list: the back button over the loading circle, the failure
// ("Error: " + text, no retry) or the document's cards. A reply applies only while its document
// is still the one open, so a slow reply for an earlier one never replaces a later one. Each kind
// of document reads its reply and builds its cards in a subclass.
#include "core/json.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace orv {

class Spinner;

namespace sales {

class DocumentDetailView : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Shown };

    // prefix: the collection path the document is fetched under ("/sales").
    DocumentDetailView(const QString& backLabel, QString prefix, QWidget* parent = nullptr);

    // Fetches and shows the document; any earlier fetch is left to end unseen.
    void open(const QString& id);
    QString documentId() const { return m_id; }
    State state() const { return m_state; }
    QString errorText() const;
    QWidget* backButton() const { return m_back; }
    QWidget* body() const { return m_body; }

    // Hands a verification link to the platform; only http and https links are opened.
    static void openVerificationLink(const QString& link);

signals:
    void backRequested();

protected:
    // Keeps the document read from reply; throws when the reply cannot be read.
    virtual void read(const Json& reply) = 0;
    virtual void forget() = 0;
    // The cards of the document last read.
    virtual QWidget* buildBody(QWidget* parent) = 0;

private:
    QCoro::Task<> load(QString id, FormSession::Id session);
    void showState(State state);

    QString m_prefix;
    QString m_id;
    FormSession m_session;
    State m_state = State::Loading;
    QWidget* m_back;
    QStackedLayout* m_stack;
    Spinner* m_spinner;
    QLabel* m_error;
    QWidget* m_body = nullptr;
};

} // namespace sales
} // namespace orv
