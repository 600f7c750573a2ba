/*
 * Lays out the window as a column of title bar, sidebar beside the branches, and status bar, and
 * paints the chrome behind them. Key presses go from the shortcuts bound here to the Navigation as
 * a branch index; the shell does not switch the branch stack's page itself. The shortcuts depend
 * on the focus being inside the shell, so the first show takes it when nothing inside has it.
 */
#include "shell/app_shell.h"

#include "shell/branch_stack.h"
#include "shell/navigation.h"
#include "shell/sidebar.h"
#include "shell/status_bar.h"
#include "shell/title_bar.h"
#include "theme/app_theme.h"
#include "widgets/shortcuts_dialog.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int kCornerRadius = 14;

// Paints the dark chrome over the content's top-left corner, so the page looks rounded there.
class ContentCorner : public QWidget {
public:
    explicit ContentCorner(QWidget* parent) : QWidget(parent)
    {
        // The corner lies over the page, so clicks on it must fall through to what is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kCornerRadius, kCornerRadius);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(0, 0, kCornerRadius, kCornerRadius));
        QPainterPath round;
        // The circle is 28 px wide while the widget is 14, so just its upper left quarter falls
        // inside. Taking it from the square leaves the sliver outside the curve.
        round.addEllipse(QRectF(0, 0, 2 * kCornerRadius, 2 * kCornerRadius));
        p.fillPath(outside.subtracted(round), theme::chrome);
    }
};

// The branch container on the page background, with the rounded corner kept on top.
class ContentArea : public QWidget {
public:
    ContentArea(BranchStack* branches, QWidget* parent) : QWidget(parent), m_corner(nullptr)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(branches);
        m_corner = new ContentCorner(this);
        m_corner->move(0, 0);
        m_corner->raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme::pageBackground);
    }
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // The corner is still null while the constructor adds the layout, the branches and the
        // corner itself, and those insertions already arrive here.
        if (m_corner && event->added())
            m_corner->raise();
    }
    void resizeEvent(QResizeEvent*) override { m_corner->raise(); }

private:
    ContentCorner* m_corner;
};

} // namespace

AppShell::AppShell(Navigation& navigation, BranchStack* branches, QWidget* parent)
    : QWidget(parent), m_navigation(navigation), m_branches(branches)
{
    setObjectName(QStringLiteral("appShell"));
    // The focus holder of the whole column: the shortcuts below act while focus is inside.
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppTitleBar(this));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new AppSidebar(navigation, this));
    // A first parent for the stack; the layout inside ContentArea then makes it that widget's
    // child.
    m_branches->setParent(this);
    row->addWidget(new ContentArea(m_branches, this), 1);
    column->addLayout(row, 1);

    column->addWidget(new AppStatusBar(this));

    // Branch switches show a branch as it was left: no section choice, no reload.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Slash), [this] { ShortcutsDialog::show(this); });
    // The index is a position in kBranchPaths: Ctrl+1 opens "/" and Ctrl+3 "/inventory". F2 is a
    // second key for "/pos".
    bind(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { m_navigation.goBranch(0); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { m_navigation.goBranch(1); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_3), [this] { m_navigation.goBranch(2); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_4), [this] { m_navigation.goBranch(3); });
    bind(QKeySequence(Qt::Key_F2), [this] { m_navigation.goBranch(1); });
}

void AppShell::bind(const QKeySequence& keys, std::function<void()> action)
{
    auto* shortcut = new QShortcut(keys, this);
    // The default context would fire wherever the focus is in the window; this one needs it on the
    // shell or a widget inside it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    m_shortcuts.append(shortcut);
}

void AppShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows leave the focus where the user had it.
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    // Takes the focus by itself the first time, unless something inside already has it.
    QWidget* focused = focusWidget();
    if (!focused || !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void AppShell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::chrome);
}

} // namespace orv
