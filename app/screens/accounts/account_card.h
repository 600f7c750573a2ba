#pragma once
// One account of the chart: a header that toggles the card (arrow, code, name, the "System" and
// "Inactive" chips and the type pill) and, while expanded, its details with "Edit" and, for an
// account that is not a system account, "Delete". The edge turns green while expanded. The chart
// paints its collapsed cards from the same pieces (paintFrame, paintHeader); only the expanded
// one is this widget.
#include "models/accounting_models.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace orv {

class IconLabel;
class SecondaryButton;

namespace accounts {

class AccountCard : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    AccountCard(ApiChartAccount account, std::optional<QString> parentName, bool expanded, Action onToggle, Action onEdit,
                Action onDelete, QWidget* parent = nullptr);

    const ApiChartAccount& account() const { return m_account; }
    bool isExpanded() const { return m_expanded; }
    // The value of a detail line ("Parent"), empty when the card has none.
    QString detailValue(const QString& label) const;

    static inline const QColor kExpandedEdge{0x15, 0x80, 0x3D, 0x66};
    static constexpr int kRadius = 12;

    // The header's height inside the card's 1-pixel edge.
    static int headerHeight();
    // The card's ground and edge in box, the header band (its top headerHeight() pixels inside
    // the edge) tinted while hovered.
    static void paintFrame(QPainter& p, const QRect& box, bool expanded, bool hover);
    // The header's contents in header (the band inside the edge).
    static void paintHeader(QPainter& p, const QRect& header, const ApiChartAccount& account, bool expanded);
    // The name when header is too narrow to show it whole, else empty.
    static QString cutName(const QRect& header, const ApiChartAccount& account);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    ApiChartAccount m_account;
    bool m_expanded;
    bool m_hover = false;
    Action m_onToggle;
    QWidget* m_header;
    QWidget* m_details = nullptr;
    SecondaryButton* m_edit = nullptr;
    SecondaryButton* m_delete = nullptr;
};

} // namespace accounts
} // namespace orv
