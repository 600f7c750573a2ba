#pragma once
// The local cache database: device settings (the chosen receipt printer), the last dashboard
// reply and recently seen sales. One SQLite file in the user's Documents folder, used only
// through one worker thread; every operation is a coroutine that the caller awaits.
//
// Failures are exceptions: DbError for the database itself (including any call before init),
// ReplyShapeError for a stored or given value that is not the JSON it must be.
#include "core/json.h"
#include "services/db_error.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

class DbService {
public:
    // Opens the file (creating folder, file and schema on first run). Awaited once at start.
    static QCoro::Task<> init();
    // Starts that open on the worker without waiting, so that it overlaps the rest of start-up;
    // the next init() waits for this open and reports its failure.
    static void beginInit();

    static QCoro::Task<std::optional<QString>> getSetting(QString key);
    static QCoro::Task<> setSetting(QString key, QString value);

    // Replaces the cached dashboard reply (a JSON object) in one step.
    static QCoro::Task<> cacheAnalytics(Json reply);
    // The cached dashboard reply when it is at most maxAgeMinutes old; a stale copy is kept.
    static QCoro::Task<std::optional<Json>> getCachedAnalytics(std::int64_t maxAgeMinutes);

    // Stores one sale under its text "id" (a sale without one is not stored).
    static QCoro::Task<> cacheSale(Json sale);
    // Stores a page of sales in one transaction, as cacheSale would one by one (every sale is
    // checked before anything is written; those without an id are skipped).
    static QCoro::Task<> cacheSales(std::vector<Json> sales);
    // The 100 most recently stored sales, newest first.
    static QCoro::Task<std::vector<Json>> getCachedSales();

    // Forgets the dashboard reply and every sale, so the next user of this machine sees none.
    static QCoro::Task<> clearUserCaches();

    // Where the database file lives; DbError when there is no Documents folder to put it in.
    static QString databasePath();
    static QString databasePathIn(const QString& documentsRoot);
    // Uses `root` in place of the Documents folder (empty restores it). For tests.
    static void setDocumentsRootForTesting(QString root);
};

} // namespace orv
