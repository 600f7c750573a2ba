#include "screens/customers/customer_rows.h"

#include "screens/customers/customer_rules.h"

namespace orv::customers {

namespace {

const QColor kBlue{0x25, 0x63, 0xEB};
const QColor kGreen{0x16, 0xA3, 0x4A};
const QColor kPurple{0x93, 0x33, 0xEA};
const QColor kRed{0xE1, 0x1D, 0x48};

DocCell nameCell(const ApiCustomer& c) { return DocCell::avatar(c.name); }

} // namespace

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

DocRow listRow(const ApiCustomer& c)
{
    return {
        nameCell(c),
        DocCell::plain(cellText(c.email)),
        DocCell::plain(cellText(c.phone)),
        DocCell::plain(cellText(c.taxNumber)),
        DocCell::actions({
            RowIcon{Icon::Visibility, kBlue, QStringLiteral("View")},
            RowIcon{Icon::Edit, kGreen, QStringLiteral("Edit")},
            RowIcon{Icon::Key, kPurple, QStringLiteral("Login Credentials")},
            RowIcon{Icon::Delete, kRed, QStringLiteral("Delete")},
        }),
    };
}

std::vector<DocRow> listRows(const std::vector<ApiCustomer>& customers)
{
    std::vector<DocRow> rows;
    rows.reserve(customers.size());
    for (const ApiCustomer& c : customers)
        rows.push_back(listRow(c));
    return rows;
}

std::vector<DocColumn> loginColumns()
{
    return {
        DocColumn{QStringLiteral("NAME"), 3},
        DocColumn{QStringLiteral("EMAIL"), 3},
        DocColumn{QStringLiteral("PHONE"), 2},
        DocColumn{QStringLiteral("CREDENTIALS"), 0, Qt::AlignLeft, kLoginActionsWidth},
    };
}

DocRow loginRow(const ApiCustomer& c)
{
    return {
        nameCell(c),
        DocCell::plain(cellText(c.email)),
        DocCell::plain(cellText(c.phone)),
        DocCell::actions({RowIcon{Icon::Key, kPurple, QStringLiteral("Set Credentials")}}),
    };
}

std::vector<DocRow> loginRows(const std::vector<ApiCustomer>& customers)
{
    std::vector<DocRow> rows;
    rows.reserve(customers.size());
    for (const ApiCustomer& c : customers)
        rows.push_back(loginRow(c));
    return rows;
}

} // namespace orv::customers
