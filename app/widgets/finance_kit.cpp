/*
 * Builds small label widgets and pill looks for finance screens. The widget functions return new
 * widgets under the given parent, without keeping any state. The two look functions search a
 * constant tint table by key, fall back to a grey look for unknown keys, and pass the result
 * through roundPill() so the pills share one shape.
 */
#include "widgets/finance_kit.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::finance {

namespace {

struct Tint {
    const char* key;
    QColor background;
    QColor text;
};

// The grounds for keys that no table holds: this one for account types, the next for journal
// sources.
const QColor kGreyGround{0xF1, 0xF4, 0xF2};
const QColor kSlateGround{0xF8, 0xFA, 0xFC};

// Keys must be lower case, because accountTypeLook() lowers the type before comparing.
const Tint kTypeTints[] = {
    {"asset", QColor(0xEF, 0xF6, 0xFF), QColor(0x1E, 0x40, 0xAF)},
    {"liability", QColor(0xFE, 0xF2, 0xF2), QColor(0xDC, 0x26, 0x26)},
    {"equity", QColor(0xF5, 0xF3, 0xFF), QColor(0x7C, 0x3A, 0xED)},
    {"revenue", QColor(0xF0, 0xFD, 0xF4), QColor(0x16, 0x65, 0x34)},
    {"expense", QColor(0xFF, 0xFB, 0xEB), QColor(0xCA, 0x8A, 0x04)},
};

// Compared with the source as it stands, so a key here must match its exact spelling.
const Tint kSourceTints[] = {
    {"sale", QColor(0xF0, 0xFD, 0xF4), QColor(0x16, 0x65, 0x34)},
    {"purchase", QColor(0xEF, 0xF6, 0xFF), QColor(0x1E, 0x40, 0xAF)},
    {"expense", QColor(0xFF, 0xFB, 0xEB), QColor(0xCA, 0x8A, 0x04)},
};

} // namespace

QLabel* columnHeading(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    QFont f = theme::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QLabel* label = plainLabel(text, f, kHeadingGrey, parent);
    // The caller picks the horizontal side; vertical centring is added to it.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QLabel* fieldCaption(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::onSurface, parent);
    // The room below is a margin of the label itself, so it holds whatever the spacing of the
    // layout it is put in.
    label->setContentsMargins(0, 0, 0, 5);
    return label;
}

QWidget* keyValueLine(const QString& label, const QString& value, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("keyValueLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel* key = plainLabel(label + QStringLiteral(": "), theme::font(theme::fontSizeCaption, QFont::DemiBold),
                             theme::textMuted, line);
    key->setObjectName(QStringLiteral("kvLabel"));
    // The key keeps its natural width, and the value, with stretch 1, takes the rest. Both sit at
    // the top, so the key stays beside the first line of a taller value.
    key->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    key->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(key, 0, Qt::AlignTop);
    QLabel* shown = plainLabel(value, theme::font(theme::fontSizeCaption), theme::onSurface, line);
    shown->setObjectName(QStringLiteral("kvValue"));
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(shown, 1, Qt::AlignTop);
    return line;
}

QWidget* detailPair(const QString& label, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QFont f = theme::font(10, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    column->addWidget(plainLabel(label, f, kHeadingGrey, box), 0, Qt::AlignLeft);
    column->addWidget(plainLabel(value, theme::font(theme::fontSizeCaption), theme::onSurface, box), 0, Qt::AlignLeft);
    return box;
}

PillLook roundPill(QString label, QColor background, QColor text)
{
    return PillLook{std::move(label), background, text, 20, 11};
}

PillLook accountTypeLook(const QString& type)
{
    const QString key = type.toLower();
    // The rest after the first character as written (a surrogate pair counts as one character).
    const qsizetype first = type.size() >= 2 && type.at(0).isHighSurrogate() && type.at(1).isLowSurrogate() ? 2 : 1;
    // The colour comes from the lowered key, the label from the text as given: "aSSET" matches
    // "asset" and is shown as "ASSET". For a leading surrogate pair first is 2, so the pair isn't
    // split. mid(1) of an empty type is empty too.
    const QString shown = format::firstCharacterUpper(type) + type.mid(first);
    for (const Tint& t : kTypeTints)
        if (key == QLatin1String(t.key))
            return roundPill(shown, t.background, t.text);
    // An unknown type still shows its label, just in grey.
    return roundPill(shown, kGreyGround, kHeadingGrey);
}

PillLook journalSourceLook(const QString& source)
{
    // "sale" gets the green tint, while "Sale" matches nothing and falls through to the grey look.
    for (const Tint& t : kSourceTints)
        if (source == QLatin1String(t.key))
            return roundPill(source, t.background, t.text);
    return roundPill(source, kSlateGround, kHeadingGrey);
}

} // namespace orv::finance
