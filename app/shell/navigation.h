#pragma once
// Navigation as screens and the shell see it: the current location, going to a location
// (which replaces the current one; a location of another branch shows that branch) and
// switching shell branches by index. The router implements it.
#include <QObject>
#include <QString>
#include <QStringList>

namespace orv {

// The shell's branches, in order; the index is what the keyboard shortcuts address.
inline const QStringList kBranchPaths{
    QStringLiteral("/"),         QStringLiteral("/pos"),     QStringLiteral("/inventory"),
    QStringLiteral("/sales"),    QStringLiteral("/customers"), QStringLiteral("/expenses"),
    QStringLiteral("/accounts"), QStringLiteral("/inbox"),   QStringLiteral("/reports"),
    QStringLiteral("/users"),    QStringLiteral("/settings"),
};
inline const QString kLoginPath = QStringLiteral("/login");

class Navigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Navigation() override;

    // The location with its query ("/users?tab=1") and its path alone ("/users").
    virtual QString location() const = 0;
    virtual QString path() const = 0;
    // The branch shown, or -1 outside the shell.
    virtual int currentBranch() const = 0;

    virtual void go(const QString& location) = 0;
    // Shows branch index as it was left, at the location it was last at.
    virtual void goBranch(int index) = 0;

    // The application's navigation; null before the root starts.
    static Navigation* current();

signals:
    void locationChanged();

protected:
    static void setCurrent(Navigation* navigation);
};

} // namespace orv
