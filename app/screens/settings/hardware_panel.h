#pragma once
// The settings section describing the workstation's point-of-sale hardware. It stores nothing,
// loads nothing and talks to no device: its buttons only say where the real work is done
// (receipts print on the printer chosen in Printers; scanning happens in the POS screen).
#include "theme/icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orv {

class BadgeChip;

namespace settings {

class HardwarePanel : public QWidget {
    Q_OBJECT
public:
    explicit HardwarePanel(QWidget* parent = nullptr);

    QString printerStatus() const { return m_printerStatus; }
    QString scannerStatus() const { return m_scannerStatus; }
    QString printerAddress() const { return m_printerAddress; }
    QString printerPort() const { return m_printerPort; }

    static inline const QString kExampleAddress = QStringLiteral("192.168.1.100");
    static inline const QString kDefaultPort = QStringLiteral("9100");
    static constexpr int kMessageMs = 4000;

    // What each button tells the user, since none of them reaches a device.
    static inline const QString kTestPrintMessage =
        QStringLiteral("Test receipts are printed from Printers: choose the receipt printer there and press Test Print.");
    static inline const QString kCashDrawerMessage =
        QStringLiteral("No cash drawer is connected to this workstation. Open the drawer with its key.");
    static inline const QString kReconnectMessage =
        QStringLiteral("This workstation does not connect to network printers. Receipts print on the printer chosen in Printers.");
    static inline const QString kTestScannerMessage =
        QStringLiteral("To test the scanner, open the POS screen, press F3 for Barcode Mode and scan a barcode.");

private:
    QWidget* section(QWidget* content, Icon icon, const QColor& tile, const QColor& iconColor, const QString& title);
    QWidget* field(const QString& label, std::function<void(const QString&)> onChange, const QString& initial,
                   const QString& name);
    void snack(const QString& text);

    void testPrint();
    void openCashDrawer();
    void reconnectPrinter();
    void testScanner();

    QString m_printerStatus = QStringLiteral("Connected");
    QString m_scannerStatus = QStringLiteral("Ready");
    QString m_printerAddress = kExampleAddress;
    QString m_printerPort = kDefaultPort;

    BadgeChip* m_printerBadge = nullptr;
};

} // namespace settings
} // namespace orv
