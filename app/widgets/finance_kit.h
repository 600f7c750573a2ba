#pragma once
// The display pieces the accounting, expense and report screens share: column headings, field
// captions, label-value lines and pairs, and the tinted pills of account types and journal
// sources. Every text here is plain text.
#include "widgets/tinted_pill.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace orv::finance {

inline const QColor kHeadingGrey{0x6B, 0x76, 0x70};
inline const QColor kRed{0xE1, 0x1D, 0x48};

// A column heading, given in capitals: 11 px bold grey, a little letter spacing.
QLabel* columnHeading(const QString& text, Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
// The caption over a form field: 13 px semi-bold, 5 px of room under it.
QLabel* fieldCaption(const QString& text, QWidget* parent = nullptr);
// One line "Label: value": the label and ": " semi-bold grey, the value in the body colour; two
// plain-text labels, so a value never reads as markup.
QWidget* keyValueLine(const QString& label, const QString& value, QWidget* parent = nullptr);
// A small bold grey label over its 13 px value, 2 px apart.
QWidget* detailPair(const QString& label, const QString& value, QWidget* parent = nullptr);

// The pill of an account type: coloured by the type in lower case, labelled with its first
// character upper-cased (an empty type: an empty grey pill).
PillLook accountTypeLook(const QString& type);
// The pill of a journal source, matched exactly (case counts) and shown unchanged.
PillLook journalSourceLook(const QString& source);
// The shape both share: a round pill, 11 px text.
PillLook roundPill(QString label, QColor background, QColor text);

} // namespace orv::finance
