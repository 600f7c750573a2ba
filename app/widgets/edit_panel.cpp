/*
 * Builds a framed panel of heading, note, error banner and a row of fields, and resets it each
 * time it is opened. open() replaces the heading, clears the error and ends the save slot's busy
 * state, but leaves the note and the field contents to the caller. Pressing the button just emits
 * saveRequested; reading the fields, saving and reporting through setError() are up to the owner.
 */
#include "widgets/edit_panel.h"

#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

EditPanel::EditPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("editPanel"));
    setProperty("orvRole", QStringLiteral("formCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    m_heading = plainLabel(QString(), theme::font(theme::fontSizeBody + 2, QFont::Bold), theme::onSurface, this);
    m_heading->setObjectName(QStringLiteral("editPanelHeading"));
    column->addWidget(m_heading);
    m_note = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::textMuted, this);
    m_note->setObjectName(QStringLiteral("editPanelNote"));
    m_note->hide();
    column->addWidget(m_note);
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), true, this);
    m_error->setObjectName(QStringLiteral("editPanelError"));
    m_error->hide();
    // Goes through setError() so that the old text is dropped as well as hidden.
    connect(m_error, &FormBanner::closeRequested, this, [this] { setError({}); });
    column->addWidget(m_error);
    m_row = new QHBoxLayout;
    m_row->setSpacing(16);
    m_saveButton = new PrimaryButton(QStringLiteral("Save"), Icon::Check, [this] { emit saveRequested(); }, true);
    m_saveButton->setObjectName(QStringLiteral("editPanelSave"));
    m_save = new BusySlot(m_saveButton, this);
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_row->addWidget(m_save, 0, Qt::AlignBottom);
    column->addLayout(m_row);
}

void EditPanel::open(const QString& heading)
{
    setHeading(heading);
    setError({});
    m_save->end();
    show();
    // Emitted last, so listeners find the heading set, the error gone and the panel shown.
    emit opened();
}

void EditPanel::setHeading(const QString& text) { m_heading->setText(text); }

QString EditPanel::heading() const { return m_heading->text(); }

void EditPanel::setNote(const QString& text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString EditPanel::note() const { return m_note->text(); }

void EditPanel::addField(const QString& label, QWidget* field, int stretch)
{
    // Each field gets its own box, so caption and field move as one. With two fields and the save
    // button the row counts 3 items, and the new box goes in at index 2.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("editPanelField"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = plainLabel(label, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted, box);
    caption->setObjectName(QStringLiteral("fieldLabel"));
    column->addWidget(caption);
    column->addWidget(field);
    AppTheme::setFieldLook(field, FieldLook::Form);
    // Before the save button, which stays last.
    m_row->insertWidget(m_row->count() - 1, box, stretch, Qt::AlignBottom);
}

void EditPanel::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// isVisible() is also false while the panel or a parent is hidden, so the result is empty then
// even if a text is set.
QString EditPanel::error() const { return m_error->isVisible() ? m_error->text() : QString(); }

} // namespace orv
