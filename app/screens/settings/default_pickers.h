#pragma once
// The pieces of the default-settings panel: the two picker fields, their searchable dialogs and
// the card that shows a chosen default. Each dialog lists a "none" entry first, then the rows
// its filter gives; a pick calls back first and then closes the dialog. The customer search
// waits for a pause in typing; the method search applies every keystroke at once.
#include "models/api_models.h"
#include "theme/icons.h"
#include "widgets/overlay_dialog.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;

namespace orv {

class DebouncedSearchField;
class RowListView;

namespace settings {

class PickerRowModel;

// Looks like an input: the choice (or a grey hint), an optional code at its right, a chevron.
class PickerField : public QAbstractButton {
    Q_OBJECT
public:
    PickerField(const QString& hint, QWidget* parent = nullptr);
    // Empty text shows the hint.
    void setChoice(const QString& text, const QString& code = {});
    QString shownText() const { return m_text.isEmpty() ? m_hint : m_text; }
    QString code() const { return m_code; }
    bool showsHint() const { return m_text.isEmpty(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_hint;
    QString m_text;
    QString m_code;
};

// A chosen default under its field: title, subtitle, a green note and a close icon.
class SelectedCard : public QWidget {
    Q_OBJECT
public:
    SelectedCard(const QString& title, const QString& subtitle, const QString& note, std::function<void()> onClear,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QAbstractButton* m_clear;
};

// What the two dialogs share: the title with its close icon, the search field, the list. The
// rows are made once; a query only filters them.
class DefaultPickerDialog : public OverlayDialog {
    Q_OBJECT
public:
    struct Row {
        QString title;
        QString subtitle;
        QString badge; // a letter badge; empty: the icon
        Icon icon = Icon::Blank;
        bool ticked = false;
    };
    // What the list's model gives besides the title (Qt::DisplayRole).
    enum Role { SubtitleRole = Qt::UserRole, TickedRole };

    QString appliedQuery() const { return m_applied; }
    // The titles listed after the none entry.
    QStringList rowTitles() const;
    // The sentence shown when no row matches, or empty.
    QString emptyText() const;
    // What a click does: the row among those listed after the none entry, -1 the none entry.
    void pick(int row);

protected:
    DefaultPickerDialog(QWidget* context, const QString& title, QLineEdit* search, int width, int listMaxHeight);
    // The none entry, then one row per record.
    void setRows(Row none, std::vector<Row> records);
    void apply(const QString& query);
    // Whether the record matches a query already lower-cased.
    virtual bool matches(int record, const QString& needle) const = 0;
    virtual QString noRows() const = 0;
    virtual void picked(int record) = 0; // -1 the none entry; calls back, the dialog closes after it

    QLineEdit* m_search;
    QString m_applied;

private:
    void showMatches();

    RowListView* m_list;
    PickerRowModel* m_model;
    QSortFilterProxyModel* m_filter;
    QLabel* m_empty;
};

class CustomerPickerDialog : public DefaultPickerDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(std::optional<ApiCustomer>)>;
    static CustomerPickerDialog* open(QWidget* context, std::vector<ApiCustomer> customers,
                                      std::optional<ApiCustomer> current, Callback onPick);
    static constexpr int kDelayMs = 200;
    static inline const QString kTitle = QStringLiteral("Select Customer");
    DebouncedSearchField* debouncedField() const;

private:
    CustomerPickerDialog(QWidget* context, std::vector<ApiCustomer> customers, std::optional<ApiCustomer> current,
                         Callback onPick);
    bool matches(int record, const QString& needle) const override;
    QString noRows() const override { return QStringLiteral("No customers found."); }
    void picked(int row) override;
    void updateClearIcon();

    std::vector<ApiCustomer> m_customers;
    std::optional<ApiCustomer> m_current;
    Callback m_onPick;
    QAction* m_clear;
};

class PaymentPickerDialog : public DefaultPickerDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(std::optional<ApiPaymentMethod>)>;
    static PaymentPickerDialog* open(QWidget* context, std::vector<ApiPaymentMethod> methods,
                                     std::optional<ApiPaymentMethod> current, Callback onPick);
    static inline const QString kTitle = QStringLiteral("Select Payment Method");

private:
    PaymentPickerDialog(QWidget* context, std::vector<ApiPaymentMethod> methods, std::optional<ApiPaymentMethod> current,
                        Callback onPick);
    bool matches(int record, const QString& needle) const override;
    QString noRows() const override { return QStringLiteral("No methods found."); }
    void picked(int row) override;

    std::vector<ApiPaymentMethod> m_methods;
    std::optional<ApiPaymentMethod> m_current;
    Callback m_onPick;
};

} // namespace settings
} // namespace orv
