#pragma once
// The six inputs both customer forms share, each a bold label above a filled input: the name
// (checked only when the form is submitted), a row of e-mail and phone, a row of tax number and
// address, and the notes. The two forms differ only in labels, hints and the number of lines.
#include "screens/customers/customer_rules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv::customers {

struct CustomerFormLook {
    QString emailLabel;
    QString taxLabel;
    QString notesLabel;
    QString phoneHint;
    QString taxHint;
    int addressLines = 1;
    int notesLines = 2;
};

// The labels of the dialog and of the add tab.
CustomerFormLook dialogLook();
CustomerFormLook addTabLook();

class CustomerForm : public QWidget {
    Q_OBJECT
public:
    CustomerForm(const CustomerFormLook& look, const CustomerFields& initial, QWidget* parent = nullptr);

    CustomerFields fields() const;
    // Shows or clears "Name is required" under the name; true when the form may be sent.
    bool validate();

    QLineEdit* nameEdit() const { return m_name; }

    void setAddress(const QString& text);
    void setNotes(const QString& text);

    static constexpr int kLabelGap = 5;

private:
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_tax;
    QWidget* m_address; // one line in the add tab, two in the dialog: a QLineEdit or a QPlainTextEdit
    QPlainTextEdit* m_notes;
    QLabel* m_nameError;
};

} // namespace orv::customers
