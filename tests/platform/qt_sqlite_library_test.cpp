#include "platform/qt_sqlite_library.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace orv;

// The check begun ahead runs on a thread of its own and reports the same library as one run
// on the spot.
TEST(QtSqliteLibraryTest, ACheckBegunAheadFindsTheLibrary)
{
    QtSqliteLibrary now;
    now.ensureAvailable();
    EXPECT_TRUE(now.version().startsWith(QStringLiteral("SQLite 3."))) << now.version().toStdString();

    QtSqliteLibrary ahead;
    ahead.beginCheck();
    ahead.ensureAvailable();
    EXPECT_EQ(ahead.version(), now.version());
}

// A library dropped while its check still runs waits for it instead of leaving it behind.
TEST(QtSqliteLibraryTest, DroppingTheLibraryWaitsForItsCheck)
{
    for (int i = 0; i < 3; ++i) {
        auto library = std::make_unique<QtSqliteLibrary>();
        library->beginCheck();
        library.reset();
    }
    QtSqliteLibrary after;
    EXPECT_NO_THROW(after.ensureAvailable());
}
