#pragma once
// The few pieces every expense form is built from: the scrolling page and its title, a captioned
// field, a row of two halves, the text and date inputs in the finance look, and the red banner
// over a form.
#include <QMargins>
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace orv {

class DateField;
class DocTable;
class FormBanner;

namespace expenses {

inline constexpr int kCardRadius = 16;
// Every input of the forms, so a text field, a pick-list and a date field side by side line up.
inline constexpr int kFieldHeight = 40;

// A page that scrolls down only and fills `owner`; the caller fills its column, then hands the
// page to the scroll area.
struct ScrollingPage {
    QScrollArea* scroll = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* column = nullptr;
};
ScrollingPage scrollingPage(QWidget* owner, const QString& pageName, const QMargins& margins, int spacing);
// The page's title, 20 px bold.
QLabel* pageTitle(const QString& text, QWidget* page);
// The title over a grey sentence, 16 px above what follows.
void addPageHeading(QVBoxLayout* column, const QString& title, const QString& sentence, QWidget* page);

// The caption over the field, 5 px apart; a check's message shows under the field.
QWidget* field(const QString& caption, QWidget* input, QWidget* parent);
// Two equal halves side by side; a null right half leaves its room empty.
QBoxLayout* halves(QWidget* left, QWidget* right);
QLineEdit* line(const QString& hint, QWidget* parent);
// A three-line note with the hint "Add a note…".
QPlainTextEdit* noteField(QWidget* parent);
// A "yyyy-MM-dd" day, hint "YYYY-MM-DD"; the calendar opens on the field's day, else today.
DateField* dateField(QWidget* parent);
// The form's red banner, hidden until given a text.
FormBanner* errorBanner(QWidget* parent);
// A list in the expenses look: column headings in small bold grey capitals, and row buttons whose
// tint is rounder and a little fainter than the other lists'.
void useListLook(DocTable* table);

} // namespace expenses
} // namespace orv
