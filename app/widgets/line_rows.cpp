/*
 * Keeps the lines of a form in m_rows, in the order they stand on screen. Each line is a holder
 * widget with the owner's content and a remove button, and a tap on that button ends in
 * removeRow(). Adding, removing and changing the minimum all finish by refreshing the buttons'
 * visibility. Owners follow along through rowRemoving, sent while the content still exists, and
 * rowsChanged, sent once the list is up to date.
 */
#include "widgets/line_rows.h"

#include "theme/app_theme.h"
#include "widgets/tap_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

inline const QColor kRemoveRed{0xDC, 0x26, 0x26};

class RemoveButton : public TapButton {
public:
    RemoveButton(Icon icon, Callback onTap, QWidget* parent) : TapButton(QStringLiteral("Remove line"), icon, std::move(onTap), parent)
    {
        setFixedSize(LineRows::kRemoveButtonSize, LineRows::kRemoveButtonSize);
        setAccessibleName(QStringLiteral("Remove line"));
        // Hidden on a lone line, it keeps its slot so the line's columns stay under their headings.
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme::dangerGround);
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        icons::paint(p, rect(), glyph(), kRemoveRed, 18);
    }
};

class AddLineButton : public TapButton {
public:
    AddLineButton(Callback onTap, QWidget* parent) : TapButton(QStringLiteral("Add Line Item"), Icon::Add, std::move(onTap), parent)
    {
        setFont(theme::font(theme::fontSizeCaption, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The 44 covers the 32 before the text (8 margin, 18 icon, 6 gap) and the 8 after it, with 4
    // to spare. Change it together with the offsets in paintEvent.
    QSize sizeHint() const override { return {theme::textWidth(font(), label()) + 44, 34}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme::hoverFill);
            p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
        }
        icons::paint(p, QRect(8, (height() - 18) / 2, 18, 18), Icon::Add, theme::primary, 18);
        p.setPen(theme::primary);
        p.setFont(font());
        p.drawText(rect().adjusted(32, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, label());
    }
};

} // namespace

LineRows::LineRows(Icon removeIcon, QWidget* parent) : QWidget(parent), m_removeIcon(removeIcon)
{
    setObjectName(QStringLiteral("lineRows"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    m_column = new QVBoxLayout;
    m_column->setSpacing(8);
    outer->addLayout(m_column);
    m_add = new AddLineButton([this] { emit addRequested(); }, this);
    m_add->setObjectName(QStringLiteral("addLineItem"));
    outer->addWidget(m_add, 0, Qt::AlignLeft);
}

QWidget* LineRows::addRow(QWidget* content)
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(content, 1);
    // The button remembers its content, not an index, because indexes shift when an earlier line
    // goes.
    auto* remove = new RemoveButton(m_removeIcon, [this, content] { removeRow(content); }, holder);
    remove->setObjectName(QStringLiteral("removeLine"));
    row->addWidget(remove, 0, Qt::AlignVCenter);
    m_rows.push_back({holder, content, remove});
    m_column->addWidget(holder);
    refreshRemoveButtons();
    emit rowsChanged();
    return content;
}

void LineRows::removeRow(QWidget* content)
{
    // With the minimum at 1 a lone line stays, even when code rather than a tap asks. Content that
    // is not in the list falls through the loop without a signal.
    if (int(m_rows.size()) <= m_minimumRows)
        return;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->content != content)
            continue;
        QWidget* holder = it->holder;
        // The line leaves the list before rowRemoving is sent, so a slot that reads rowCount() or
        // row() sees only the lines that remain. The holder is copied first because erase()
        // invalidates the iterator.
        m_rows.erase(it);
        emit rowRemoving(content);
        holder->hide();
        holder->deleteLater(); // the tap that asked may still be running on its button
        refreshRemoveButtons();
        emit rowsChanged();
        return;
    }
}

void LineRows::clear()
{
    std::vector<Line> rows;
    // Swapping empties m_rows before any signal goes out: slots see no lines, and one that adds a
    // line cannot disturb this loop. The minimum is not consulted here.
    rows.swap(m_rows);
    for (const Line& line : rows) {
        emit rowRemoving(line.content);
        line.holder->hide();
        line.holder->deleteLater();
    }
    if (!rows.empty())
        emit rowsChanged();
}

void LineRows::setMinimumRows(int rows)
{
    // Zero or less counts as 1. Lines are not added to reach a higher minimum; that is up to the
    // owner.
    m_minimumRows = std::max(1, rows);
    refreshRemoveButtons();
}

void LineRows::refreshRemoveButtons()
{
    // With a minimum of 2, three lines show their buttons and two hide them.
    const bool shown = int(m_rows.size()) > m_minimumRows;
    for (const Line& line : m_rows)
        line.remove->setVisible(shown);
}

} // namespace orv
