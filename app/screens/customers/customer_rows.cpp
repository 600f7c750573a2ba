/*
 * Describes the two customer tables as data: their columns, the cells of a row and the actions
 * offered on it. Columns and cells match by position, so a change to one needs the same change in
 * the other. The last column of each table has no cell in the row functions, because it holds the
 * actions. The handlers come from the calling tab.
 */
#include "screens/customers/customer_rows.h"

#include "screens/customers/customer_rules.h"

namespace orv::customers {

namespace {

const QColor kBlue{0x25, 0x63, 0xEB};
const QColor kGreen{0x16, 0xA3, 0x4A};
const QColor kPurple{0x93, 0x33, 0xEA};
const QColor kRed{0xE1, 0x1D, 0x48};

// The name goes in as it is, without cellText, since it is not optional like the other values.
DocCell nameCell(const ApiCustomer& c) { return DocCell::avatar(c.name); }

// The handler is taken by value and moved into the action, so a caller can give up its own or pass
// a copy.
RowAction<ApiCustomer> action(Icon icon, const QColor& color, const QString& name, CustomerAction handler)
{
    RowAction<ApiCustomer> a;
    a.icon = icon;
    a.color = color;
    a.name = name;
    a.handler = std::move(handler);
    return a;
}

} // namespace

// Name and e-mail weigh 3 against 2 for phone and tax number; the actions column has ratio 0 and a
// set width instead.
std::vector<DocColumn> listColumns()
{
    return {
        DocColumn{QStringLiteral("NAME"), 3},
        DocColumn{QStringLiteral("EMAIL"), 3},
        DocColumn{QStringLiteral("PHONE"), 2},
        DocColumn{QStringLiteral("TAX NUMBER"), 2},
        DocColumn{QStringLiteral("ACTIONS"), 0, Qt::AlignLeft, kListActionsWidth},
    };
}

// Four cells for five columns, in the order of listColumns().
DocRow listRow(const ApiCustomer& c)
{
    return {
        nameCell(c),
        DocCell::plain(cellText(c.email)),
        DocCell::plain(cellText(c.phone)),
        DocCell::plain(cellText(c.taxNumber)),
    };
}

// The order must stay that of ListAction, whose numbers are positions in this vector. The open
// handler is passed as a copy because two actions need it; moving it into the first would leave
// the second without a dependable one.
std::vector<RowAction<ApiCustomer>> listActions(CustomerAction open, CustomerAction credentials, CustomerAction remove)
{
    std::vector<RowAction<ApiCustomer>> actions;
    actions.push_back(action(Icon::Visibility, kBlue, QStringLiteral("View"), open));
    actions.push_back(action(Icon::Edit, kGreen, QStringLiteral("Edit"), open));
    actions.push_back(action(Icon::Key, kPurple, QStringLiteral("Login Credentials"), std::move(credentials)));
    actions.push_back(action(Icon::Delete, kRed, QStringLiteral("Delete"), std::move(remove)));
    return actions;
}

std::vector<DocColumn> loginColumns()
{
    return {
        DocColumn{QStringLiteral("NAME"), 3},
        DocColumn{QStringLiteral("EMAIL"), 3},
        DocColumn{QStringLiteral("PHONE"), 2},
        DocColumn{.title = QStringLiteral("CREDENTIALS"),
                  .ratio = 0,
                  .fixedPx = kLoginActionsWidth,
                  .headingPadX = kLoginActionsHeadingPadX},
    };
}

// Three cells for the four columns of loginColumns(), in the same order.
DocRow loginRow(const ApiCustomer& c)
{
    return {
        nameCell(c),
        DocCell::plain(cellText(c.email)),
        DocCell::plain(cellText(c.phone)),
    };
}

std::vector<RowAction<ApiCustomer>> loginActions(CustomerAction setCredentials)
{
    std::vector<RowAction<ApiCustomer>> actions;
    actions.push_back(action(Icon::Key, kPurple, QStringLiteral("Set Credentials"), std::move(setCredentials)));
    return actions;
}

} // namespace orv::customers
