#pragma once
// The settings section that chooses this workstation's receipt printer: lists the installed
// printers, stores the chosen one's name as the local setting "selected_printer" and prints a
// sample receipt through the receipt service.
#include "platform/printing_service.h"
#include "services/receipt_data.h"
#include "widgets/form_session.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QButtonGroup;
class QVBoxLayout;

namespace orv::settings {

class IconTextButton;

class PrintersPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrintersPanel(QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isTestPrinting() const { return m_testPrinting; }
    const std::vector<PrinterInfo>& printers() const { return m_printers; }
    const std::optional<QString>& storedPrinter() const { return m_stored; }
    // The reason the last load failed; empty after a successful one.
    const QString& loadError() const { return m_loadError; }

    // Reads the printers and the stored name again ("Refresh").
    void reload();
    // Stores the printer's name as the chosen printer.
    void selectPrinter(const PrinterInfo& printer);
    // Prints the sample receipt on the chosen printer, or opens it when that is not installed.
    void testPrint();

    // The sample receipt of the test print, dated now.
    static ReceiptData sampleReceipt();

    static inline const QString kSettingKey = QStringLiteral("selected_printer");
    static constexpr int kSelectedMessageMs = 2000;

signals:
    // After every load, successful or not.
    void loadFinished();
    // After every test print, successful or not.
    void testPrintFinished();

private:
    QCoro::Task<> load();
    QCoro::Task<> store(PrinterInfo printer);
    QCoro::Task<> runTestPrint();

    void showState();
    void showStoredPrinter();
    void showCardContent();
    void clearCard();

    std::vector<PrinterInfo> m_printers;
    std::optional<QString> m_stored;
    QString m_loadError;
    bool m_loading = true;
    bool m_testPrinting = false;
    FormSession m_load;

    IconTextButton* m_refresh;
    QFrame* m_selectedBox;
    QLabel* m_selectedText;
    IconTextButton* m_testPrintButton;
    QFrame* m_card;
    QVBoxLayout* m_cardLayout;
    QButtonGroup* m_radios;
};

} // namespace orv::settings
