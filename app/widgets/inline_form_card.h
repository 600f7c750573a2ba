#pragma once
// The card of a form that opens above its list: an icon and a bold title with a "Cancel" at the
// right that stays enabled while a save runs, the error banner, the owner's fields, and at the
// bottom right a second "Cancel" and the save button, both out of reach while saving (a spinner
// takes the button's place). begin() is the guard a submit starts with.
#include "theme/icons.h"

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace orv {

class BusySlot;
class FormBanner;
class IconLabel;
class PrimaryButton;
class TextButton;

class InlineFormCard : public QFrame {
    Q_OBJECT
public:
    InlineFormCard(Icon icon, const QString& title, const QString& saveLabel, Icon saveIcon, QWidget* parent = nullptr);

    // Where the owner puts its fields, between the banner and the buttons.
    QVBoxLayout* body() const { return m_body; }

    void setHeading(Icon icon, const QString& title);
    QString title() const;

    // Shows text in the banner; an empty text hides it.
    void setError(const QString& text);
    QString error() const;

    // False, and nothing changes, while a save runs; else the card is saving.
    bool begin();
    void end();
    bool isSaving() const;

    TextButton* headerCancel() const { return m_headerCancel; }
    PrimaryButton* saveButton() const { return m_save; }
    BusySlot* saveSlot() const { return m_saveSlot; }

signals:
    void cancelRequested();
    void saveRequested();

private:
    IconLabel* m_icon;
    QLabel* m_title;
    FormBanner* m_error;
    QVBoxLayout* m_body;
    TextButton* m_headerCancel;
    TextButton* m_bottomCancel;
    PrimaryButton* m_save;
    BusySlot* m_saveSlot;
};

} // namespace orv
