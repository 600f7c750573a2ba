#pragma once
// The panel that edits one document above its list: a bold heading, the error banner (its close
// button clears it), then one row of labelled fields aligned at the bottom, ending in the compact
// "Save" button, which a spinner replaces while the save runs. The owner fills the fields and
// handles saveRequested; begin() / end() on the save slot keep one save at a time.
#include <QFrame>

class QHBoxLayout;
class QLabel;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;

class EditPanel : public QFrame {
    Q_OBJECT
public:
    explicit EditPanel(QWidget* parent = nullptr);

    // Shows the panel on one document: its heading, no error, the save button back; emits opened.
    void open(const QString& heading);

    void setHeading(const QString& text);
    QString heading() const;
    // A small grey line under the heading; an empty text hides it.
    void setNote(const QString& text);
    QString note() const;
    // Adds field under its grey label to the row, taking stretch parts of its width.
    void addField(const QString& label, QWidget* field, int stretch);

    // Shows text in the error banner; an empty text hides it.
    void setError(const QString& text);
    QString error() const;
    FormBanner* errorBanner() const { return m_error; }
    BusySlot* saveSlot() const { return m_save; }
    PrimaryButton* saveButton() const { return m_saveButton; }

signals:
    void saveRequested();
    // The panel was opened on a document, shown before or not.
    void opened();

private:
    QLabel* m_heading;
    QLabel* m_note;
    FormBanner* m_error;
    QHBoxLayout* m_row;
    PrimaryButton* m_saveButton;
    BusySlot* m_save;
};

} // namespace orv
