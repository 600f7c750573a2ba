/*
 * Lays out the sign-in card and runs one sign-in attempt at a time. The button and Enter in the
 * password field both reach submit(), which checks the fields, sets the loading state, clears the
 * banner and starts the signIn() coroutine. A failure comes back as banner text, a success as a
 * move to "/". The loading flag is kept twice: the screen uses it to refuse a second submit, the
 * button to drop input and show its spinner. The backdrop and the card's shadow are images
 * requested on resize and drawn on paint, so their render functions work from a size and a pixel
 * ratio and touch no widget.
 */
#include "screens/login_screen.h"

#include "core/clock.h"
#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "services/api_exception.h"
#include "shell/navigation.h"
#include "shell/product_mark.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {

const QColor kWinHover{0xE5, 0xE9, 0xE7};

// The shared look of both fields lives in the application style sheet; a field showing an
// error is marked, and the sheet gives it the red border.
void styleField(QLineEdit* field, bool failed)
{
    field->setProperty("orvRole", QStringLiteral("loginField"));
    // An unset property also reads as false, so isValid() lets the very first call through to
    // store the value. Later calls with the same state return here and skip the restyling below.
    if (field->property("orvFailed").toBool() == failed && field->property("orvFailed").isValid())
        return;
    field->setProperty("orvFailed", failed);
    // Qt does not match property selectors again when a dynamic property changes; taking the style
    // off and putting it back makes the sheet apply the new state.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

// The card's soft shadow, painted from an image made once per card size, begun on a pool
// thread as soon as the card has its size. A live blur effect would render the whole card off
// screen on every repaint, each caret blink included.
class CardShadow : public QWidget {
public:
    // Shadow margin on each side of the card, in logical pixels. follow() adds it and render()
    // takes it off again, so both must use the same value.
    static constexpr int kSpread = 26;
    static constexpr int kOffsetY = 10;

    // The shadow is a sibling of the card, because stackUnder() works between children of one
    // parent. The card must therefore have its parent already, and that parent also owns the
    // shadow.
    explicit CardShadow(QWidget* card) : QWidget(card->parentWidget()), m_card(card)
    {
        setObjectName(QStringLiteral("loginCardShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        card->installEventFilter(this);
        // The card has not been laid out yet, so this call places the shadow without requesting an
        // image for a size that will change.
        follow(false);
    }

protected:
    // Watches without consuming: the card still receives its own move, resize and show events.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                  event->type() == QEvent::Show))
            follow(true);
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Uses the same size and ratio as follow(), so the image asked for here is the one
        // prepared there.
        p.drawImage(QPoint(0, 0), m_image.image(size(), devicePixelRatioF()));
    }

private:
    // Grows the card's rectangle by the spread and shifts it down by the offset. A 420 x 500 card
    // at (100, 50) gives a 472 x 552 shadow at (74, 34).
    void follow(bool prepare)
    {
        setGeometry(m_card->geometry().adjusted(-kSpread, -kSpread + kOffsetY, kSpread, kSpread + kOffsetY));
        stackUnder(m_card);
        setVisible(m_card->isVisible());
        if (prepare)
            m_image.prepare(size(), devicePixelRatioF());
    }
    // Rounded rings from the card's edge outwards, fading, approximate a blurred shadow.
    static QImage render(QSize size, qreal dpr)
    {
        // The buffer is sized in device pixels while the ratio set below keeps painting in logical
        // ones: 472 x 552 at 1.5 allocates 708 x 828.
        QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the rings are blended over what is there, so it
        // has to be cleared first.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Finds the card inside the image by removing the spread. The downward offset plays no
        // part here, as follow() has already moved the whole widget.
        const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(kSpread, kSpread, -kSpread, -kSpread);
        // Thirteen rings, from 26 down to 2, each drawn over the larger ones, so the tint builds
        // up towards the card. Alpha goes from 1 at the outermost ring (fade 0) to 6 at the
        // innermost (fade 0.92, squared 0.85, times 7 gives 5, plus 1).
        for (int i = kSpread; i >= 1; i -= 2) {
            const qreal fade = 1.0 - qreal(i) / kSpread;
            p.setBrush(QColor(0x0F, 0x3D, 0x22, int(7 * fade * fade) + 1));
            // The radius grows with the ring, which keeps the corners concentric with a 16-pixel
            // card corner.
            p.drawRoundedRect(card.adjusted(-i, -i, i, i), 16 + i, 16 + i);
        }
        return image;
    }

    QWidget* m_card;
    AheadImage m_image{&CardShadow::render};
};

// One of the screen's own window buttons: grey icon, light grey under the pointer (red with a
// white icon for close).
class WinButton : public QAbstractButton {
public:
    WinButton(Icon icon, bool isClose, QWidget* parent) : QAbstractButton(parent), m_icon(icon), m_isClose(isClose)
    {
        setFixedSize(36, 32);
        // Without focus, a click on a window button leaves the caret in the field being typed in.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setGlyph(Icon icon)
    {
        m_icon = icon;
        update();
    }
    Icon glyph() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_isClose ? theme::closeHover : kWinHover);
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        icons::paint(p, rect(), m_icon, m_hovered && m_isClose ? QColor(Qt::white) : theme::textMuted,
                     m_icon == Icon::Remove || m_icon == Icon::Close ? 18 : 15);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }

private:
    Icon m_icon;
    bool m_isClose;
    bool m_hovered = false;
};

QLabel* fieldLabel(const QString& caption, QWidget* parent)
{
    return plainLabel(caption, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::textDarkGrey, parent);
}

// Made empty and hidden; validate() fills and shows it. The hidden state matters, because
// emailError() and passwordError() read it as "no error".
QLabel* fieldError(QWidget* parent)
{
    QLabel* l = wrappingLabel(QString(), theme::font(theme::fontSizeSmall), theme::danger, parent);
    l->setContentsMargins(4, 0, 0, 0);
    l->hide();
    return l;
}

// Counts a surrogate pair as one character, where QString::size() counts two: two letters and one
// emoji have size 4 but give 3. A surrogate without its partner counts as one.
int codePoints(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

} // namespace

// --- SignInButton --------------------------------------------------------------------------

SignInButton::SignInButton(QWidget* parent) : QAbstractButton(parent), m_spinner(new Spinner(22, Qt::white, this))
{
    setObjectName(QStringLiteral("signIn"));
    setText(QStringLiteral("Sign In"));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setProperty("orvFocusRadius", theme::radiusButton);
    m_spinner->setStrokeWidth(2.5);
    m_spinner->hide();
}

// The button is not disabled while loading; the press, release and key handlers test the flag
// instead. The repaint is needed because paintEvent() leaves out the icon and text in this state.
void SignInButton::setLoading(bool loading)
{
    m_loading = loading;
    m_spinner->setVisible(loading);
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

// The spinner is a child outside any layout, so it has to be centred by hand whenever the size
// changes.
void SignInButton::resizeEvent(QResizeEvent*)
{
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void SignInButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, width(), height());
    // The darker hover gradient is dropped while loading, since a click would have no effect then.
    const bool dark = m_hovered && !m_loading;
    fill.setColorAt(0, dark ? theme::gradientTop.darker(112) : theme::gradientTop);
    fill.setColorAt(1, dark ? theme::gradientBottom.darker(115) : theme::gradientBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), theme::radiusButton, theme::radiusButton);
    // The spinner child paints itself over this background, in the place where the icon and text
    // would be.
    if (m_loading)
        return;
    const QFont f = theme::font(15, QFont::DemiBold);
    const int textW = theme::textWidth(f, text());
    const int iconPx = 20;
    // Centres icon, 8-pixel gap and text as one group. In a 356-pixel button with 60-pixel text
    // the group is 88 wide and starts at 134.
    const int left = (width() - (iconPx + 8 + textW)) / 2;
    icons::paint(p, QRect(left, 0, iconPx, height()), Icon::Login, Qt::white, iconPx);
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(QRect(left + iconPx + 8, 0, textW + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void SignInButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void SignInButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

// Since the base class does not see the press while loading, the button never goes down and emits
// no click.
void SignInButton::mousePressEvent(QMouseEvent* event)
{
    if (m_loading) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

// Releases are dropped too, so a press begun before loading started cannot end in a click.
void SignInButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_loading) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// Covers the keyboard route: Space would otherwise press the button during a request.
void SignInButton::keyPressEvent(QKeyEvent* event)
{
    if (m_loading) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// --- LoginWindowControls -------------------------------------------------------------------

LoginWindowControls::LoginWindowControls(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginWindowControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_minimize = new WinButton(Icon::Remove, false, this);
    m_maximize = new WinButton(Icon::CropSquare, false, this);
    m_close = new WinButton(Icon::Close, true, this);
    m_minimize->setAccessibleName(QStringLiteral("Minimise"));
    m_maximize->setAccessibleName(QStringLiteral("Maximise"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);

    // The controller is looked up at each click and may be absent, in which case the click does
    // nothing.
    connect(m_minimize, &QAbstractButton::clicked, this, [] {
        if (auto window = platform().windowController())
            window->minimize();
    });
    // Does not touch m_maximized itself. The flag changes when the window reports its new state,
    // so the icon shows what the window did rather than what was asked of it.
    connect(m_maximize, &QAbstractButton::clicked, this, [this] {
        auto window = platform().windowController();
        if (!window)
            return;
        if (m_maximized)
            window->unmaximize();
        else
            window->maximize();
    });
    connect(m_close, &QAbstractButton::clicked, this, [] {
        if (auto window = platform().windowController())
            window->close();
    });

    if (auto window = platform().windowController()) {
        // The handle goes with the controls, which unregisters the listener.
        QPointer<LoginWindowControls> self(this);
        m_listener = window->subscribeMaximized([self](bool maximized) {
            if (self)
                self->setMaximized(maximized);
        });
        // Reads the starting state once, so the button is right even when the window was maximised
        // before this screen was built.
        setMaximized(window->isMaximized());
    }
}

// Keeps the flag, the icon and the spoken name in step. The cast holds because the constructor
// makes m_maximize a WinButton; the header knows just the base type, as WinButton is local to this
// source.
void LoginWindowControls::setMaximized(bool maximized)
{
    m_maximized = maximized;
    static_cast<WinButton*>(m_maximize)->setGlyph(maximized ? Icon::FilterNone : Icon::CropSquare);
    m_maximize->setAccessibleName(maximized ? QStringLiteral("Restore") : QStringLiteral("Maximise"));
}

// --- LoginScreen ---------------------------------------------------------------------------

LoginScreen::LoginScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow to the viewport, which gives its stretches room to centre the card, and
    // still scrolls when the window is too small for it.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    // Made inside the viewport, where the scroll area would move it: moved, a styled tree is
    // styled again.
    auto* page = new QWidget(scroll->viewport());
    page->setObjectName(QStringLiteral("loginPage"));
    auto* pageColumn = new QVBoxLayout(page);
    // The top margin of 44 clears the window buttons: resizeEvent() puts them at y = 10 and they
    // are 32 high, so they end at 42.
    pageColumn->setContentsMargins(24, 44, 24, 20);
    pageColumn->addStretch(1);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("loginCard"));
    // Less the 32-pixel margins on both sides this leaves 356 for the content, the width
    // SignInButton::sizeHint() names.
    card->setFixedWidth(420);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 28);
    // Every gap in the card is added by hand, so a hidden error label leaves no stray spacing
    // behind.
    column->setSpacing(0);
    column->addWidget(new ProductMark(56, card), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    QLabel* welcome = plainLabel(QStringLiteral("Welcome Back"), theme::font(26, QFont::Bold), theme::primary, card);
    welcome->setAlignment(Qt::AlignCenter);
    column->addWidget(welcome);
    column->addSpacing(6);
    QLabel* subtitle =
        plainLabel(QStringLiteral("Sign in to access your Orvanta ERP"), theme::font(theme::fontSizeBody), theme::textMuted, card);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    column->addSpacing(22);

    // The banner of the last failed sign-in.
    m_banner = new QFrame(card);
    m_banner->setObjectName(QStringLiteral("loginBanner"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    bannerRow->setSpacing(10);
    bannerRow->addWidget(new IconLabel(Icon::ErrorOutline, 20, theme::danger, m_banner), 0, Qt::AlignTop);
    m_bannerText = wrappingLabel(QString(), theme::font(theme::fontSizeCaption, QFont::Medium), theme::danger, m_banner);
    m_bannerText->setObjectName(QStringLiteral("loginError"));
    bannerRow->addWidget(m_bannerText, 1);
    m_banner->hide();
    column->addWidget(m_banner);
    // The gap is a widget because layout spacing cannot be hidden. showError() shows and hides it
    // together with the banner; otherwise 16 empty pixels would remain.
    auto* bannerGap = new QWidget(card);
    bannerGap->setFixedHeight(16);
    bannerGap->hide();
    column->addWidget(bannerGap);
    m_bannerGap = bannerGap;

    QLabel* emailLabel = fieldLabel(QStringLiteral("Email Address"), card);
    column->addWidget(emailLabel);
    column->addSpacing(8);
    m_email = new QLineEdit(card);
    emailLabel->setBuddy(m_email);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->setPlaceholderText(QStringLiteral("you@company.co.ke"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    accessibility::setDecorative(
        m_email->addAction(icons::icon(Icon::Mail, theme::textMuted, 20), QLineEdit::LeadingPosition));
    styleField(m_email, false);
    column->addWidget(m_email);
    m_emailError = fieldError(card);
    column->addWidget(m_emailError);
    column->addSpacing(16);

    QLabel* passwordLabel = fieldLabel(QStringLiteral("Password"), card);
    column->addWidget(passwordLabel);
    column->addSpacing(8);
    m_password = new QLineEdit(card);
    passwordLabel->setBuddy(m_password);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setPlaceholderText(QString(8, QChar(0x2022)));
    m_password->setEchoMode(QLineEdit::Password);
    accessibility::setDecorative(
        m_password->addAction(icons::icon(Icon::Lock, theme::textMuted, 20), QLineEdit::LeadingPosition));
    // Unlike the lock this icon acts on a click, so it is not marked decorative and carries a
    // text. The text names what the next click does, and toggleObscured() changes both.
    m_eye = m_password->addAction(icons::icon(Icon::Visibility, theme::textMuted, 20), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setText(QStringLiteral("Show password"));
    styleField(m_password, false);
    column->addWidget(m_password);
    m_passwordError = fieldError(card);
    column->addWidget(m_passwordError);
    column->addSpacing(10);

    QLabel* forgot = plainLabel(QStringLiteral("Forgot password?"), theme::font(theme::fontSizeCaption, QFont::Medium),
                                theme::primary, card);
    column->addWidget(forgot, 0, Qt::AlignRight);
    column->addSpacing(18);

    m_signIn = new SignInButton(card);
    column->addWidget(m_signIn);
    column->addSpacing(20);

    auto* contact = new QHBoxLayout;
    contact->setSpacing(0);
    contact->addStretch(1);
    contact->addWidget(plainLabel(QStringLiteral("Don't have an account? "), theme::font(theme::fontSizeSmall),
                                  theme::textMuted, card));
    contact->addWidget(plainLabel(QStringLiteral("Contact your administrator"),
                                  theme::font(theme::fontSizeSmall, QFont::DemiBold), theme::primary, card));
    contact->addStretch(1);
    column->addLayout(contact);

    // Centred between stretches rather than by alignment: a row hands the card its own width
    // when the page asks how tall it must be, so wrapped messages get all their lines.
    auto* cardRow = new QHBoxLayout;
    cardRow->addStretch(1);
    cardRow->addWidget(card);
    cardRow->addStretch(1);
    pageColumn->addLayout(cardRow);
    pageColumn->addSpacing(20);
    const int year = clock::nowLocal().toQDateTime().date().year();
    QLabel* footer = plainLabel(QStringLiteral("\u00A9 %1 Orvanta ERP \u00B7 www.orvanta.co.ke").arg(year),
                                theme::font(theme::fontSizeSmall), theme::textMuted, page);
    footer->setAlignment(Qt::AlignCenter);
    pageColumn->addWidget(footer, 0, Qt::AlignHCenter);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    // No pointer is kept: the shadow belongs to the page and follows the card through its event
    // filter.
    new CardShadow(card);

    // A child of the screen, not of the scrolled page, so the buttons stay in place while the page
    // scrolls. They have no layout; resizeEvent() positions them, and raise() keeps them above the
    // scroll area.
    m_controls = new LoginWindowControls(this);
    m_controls->raise();

    // Enter here moves on instead of submitting. With the Tab reason QLineEdit selects the text
    // already in the field, so typing replaces it.
    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    connect(m_signIn, &QAbstractButton::clicked, this, &LoginScreen::submit);
    connect(m_eye, &QAction::triggered, this, &LoginScreen::toggleObscured);
    // A session the server ended says so here, since the screen it was on is gone.
    showError(appState().auth.takeSignOutNotice());
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The screen opens ready for typing the e-mail address.
    if (!m_focusedOnce) {
        // Show events come again, for instance when a minimised window returns, and must not pull
        // the focus away from the password field.
        m_focusedOnce = true;
        m_email->setFocus(Qt::OtherFocusReason);
    }
}

// Checks for an "@" and nothing more, so "a@" passes and the rest is left to the sign-in call.
QString LoginScreen::validateEmail(const QString& email)
{
    // Tested as typed: spaces alone are not empty, and fail the "@" test.
    if (email.isEmpty())
        return QStringLiteral("Email is required");
    if (!email.contains(QLatin1Char('@')))
        return QStringLiteral("Enter a valid email");
    return {};
}

// Nothing is trimmed, so spaces count as characters. The length is in code points: three letters
// and an emoji pass, three letters alone do not.
QString LoginScreen::validatePassword(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Password is required");
    if (codePoints(password) < 4)
        return QStringLiteral("Password must be at least 4 characters");
    return {};
}

QString LoginScreen::errorText() const
{
    // isHidden() tells whether the banner itself was hidden. isVisible() would also be false while
    // the whole screen is not shown, and would lose the message.
    return m_banner->isHidden() ? QString() : m_bannerText->text();
}

QString LoginScreen::emailError() const
{
    return m_emailError->isHidden() ? QString() : m_emailError->text();
}

QString LoginScreen::passwordError() const
{
    return m_passwordError->isHidden() ? QString() : m_passwordError->text();
}

// Runs both checks before returning, so two bad fields show their messages at once. A field that
// passes has its old message and red border removed.
bool LoginScreen::validate()
{
    const auto apply = [](QLineEdit* field, QLabel* label, const QString& message) {
        label->setText(message);
        label->setVisible(!message.isEmpty());
        styleField(field, !message.isEmpty());
    };
    const QString email = validateEmail(m_email->text());
    const QString password = validatePassword(m_password->text());
    apply(m_email, m_emailError, email);
    apply(m_password, m_passwordError, password);
    return email.isEmpty() && password.isEmpty();
}

void LoginScreen::submit()
{
    // One sign-in at a time: Enter while a request runs does nothing.
    if (m_loading)
        return;
    if (!validate())
        return;
    // Must come before signIn(): the coroutine starts running at once, and if it failed without
    // suspending, setting the state afterwards would leave the button loading and wipe the new
    // message.
    setLoading(true);
    showError(QString());
    // The address loses its outer spaces here, while the password is sent exactly as typed. The
    // returned task is not kept; a QCoro coroutine runs on without it.
    signIn(QPointer<LoginScreen>(this), m_email->text().trimmed(), m_password->text());
}

void LoginScreen::toggleObscured()
{
    m_obscured = !m_obscured;
    m_password->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(icons::icon(m_obscured ? Icon::Visibility : Icon::VisibilityOff, theme::textMuted, 20));
    m_eye->setText(m_obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}

// The one place that changes both flags, so the screen and its button cannot disagree about a
// running request.
void LoginScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_signIn->setLoading(loading);
}

// An empty text hides the banner and its gap, which is how submit() clears the last failure.
void LoginScreen::showError(const QString& text)
{
    m_bannerText->setText(text);
    m_banner->setVisible(!text.isEmpty());
    m_bannerGap->setVisible(!text.isEmpty());
}

// Static, with its arguments taken by value, because the coroutine can outlive both the caller's
// strings and the screen. The screen is reached through the QPointer and tested after the wait.
QCoro::Task<void> LoginScreen::signIn(QPointer<LoginScreen> self, QString email, QString password)
{
    QString failure;
    try {
        // Both the call and the wait sit inside the try, so a failure is caught whether it is
        // thrown at once or on resuming.
        auto signingIn = appState().auth.login(std::move(email), std::move(password));
        co_await std::move(signingIn);
        if (auto window = platform().windowController())
            window->maximize();
        // Signing in already leaves this route; the screen may be gone by now.
        if (self) {
            if (Navigation* navigation = Navigation::current())
                navigation->go(QStringLiteral("/"));
        }
        // Loading is left on after a success, so no second sign-in can start from this screen
        // while the route changes.
        co_return;
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        // Anything other than an ApiException gets the general connection text, so no exception
        // leaves the coroutine and the button is released below.
        failure = kConnectionFailed;
    }
    // The screen can also be gone after a failure; there is then no banner to fill.
    if (!self)
        co_return;
    self->setLoading(false);
    self->showError(failure);
}

void LoginScreen::resizeEvent(QResizeEvent* event)
{
    // Requests the backdrop for the new size ahead of the paint that follows.
    m_backdrop.prepare(size(), devicePixelRatioF());
    const QSize s = m_controls->sizeHint();
    // Places the buttons 12 pixels from the right edge. Three 36-pixel buttons with two 4-pixel
    // gaps are 116 wide, so on a 1280-pixel screen they start at 1152.
    m_controls->setGeometry(width() - s.width() - 12, 10, s.width(), s.height());
    QWidget::resizeEvent(event);
}

void LoginScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_backdrop.image(size(), devicePixelRatioF()));
}

// The green-to-white ground with a few large, faint discs; made on a pool thread (see
// AheadImage), so only the painter is used here.
QImage LoginScreen::renderBackdrop(QSize size, qreal dpr)
{
    // Opaque, so the paint copies it rather than blending it.
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    const int width = size.width();
    const int height = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, width, height);
    ground.setColorAt(0, QColor(0xDC, 0xF5, 0xE4));
    ground.setColorAt(0.55, QColor(0xF3, 0xFB, 0xF6));
    ground.setColorAt(1, Qt::white);
    p.fillRect(QRect(QPoint(0, 0), size), ground);
    p.setPen(Qt::NoPen);
    // Centres are fractions of the width and height, radii of the longer side. At 1000 x 800 the
    // first disc lies at (80, 96) with radius 300.
    const struct {
        qreal x, y, r;
        int alpha;
    } discs[] = {{0.08, 0.12, 0.30, 22}, {0.92, 0.88, 0.36, 18}, {0.85, 0.10, 0.16, 14}, {0.15, 0.92, 0.20, 12}};
    // One unit for both radii keeps the discs round whatever the window's proportions.
    const qreal unit = std::max(width, height);
    for (const auto& d : discs) {
        QColor c = theme::primary;
        c.setAlpha(d.alpha);
        p.setBrush(c);
        p.drawEllipse(QPointF(d.x * width, d.y * height), d.r * unit, d.r * unit);
    }
    // Closes the painter before the image is returned, so it is no longer open on the result.
    p.end();
    return image;
}

} // namespace orv
