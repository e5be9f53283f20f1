// Saves bills in a loop against a shared database, for the concurrent-save test.
//   bill_save_worker TAG COUNT sqlite PATH
//   bill_save_worker TAG COUNT postgresql HOST PORT USER NAME SCHEMA
// Bill i of worker TAG has customer "TAG-i" and (i % 3) + 1 lines.
#include "admin/userlogin.h"
#include "bills/billdocument.h"
#include "bills/billstore.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "core/systemparameters.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// Exit codes: 2 for arguments that fit neither backend, 3 when the login fails, 1 for a refused
// save or a database error (message on stderr), 0 when all bills saved.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // At least the tag, the count, the backend and one more argument are needed before any backend
    // is chosen.
    if (a.size() < 5)
        return 2;
    const QString tag = a[1];
    const int count = a[2].toInt();
    DatabaseConfig config;
    if (a[3] == QLatin1String("sqlite")) {
        config.sqlitePath = a[4];
    } else if (a.size() >= 9) {
        config.backend = SqlDialect::PostgreSQL;
        config.host = a[4];
        config.port = a[5].toInt();
        config.user = a[6];
        config.name = a[7];
        config.schema = a[8];
    } else {
        return 2;
    }
    try {
        Database db;
        db.open(config);
        // Logs in as the administrator account named here with an empty password; without a user
        // the store cannot save.
        const auto user = CheckLogin(db, QStringLiteral("系统管理员"), QString());
        if (!user)
            return 3;
        db.setCurrentUser(*user);
        SystemParameters params;
        // Loads parameters from the shared database, then overrides the two numbering settings
        // below.
        LoadSystemParameters(db, QDir::tempPath() + QLatin1Char('/'), params);
        // Mode 4 with a five-digit serial gives prefix-plus-serial numbers with no date, so all
        // workers draw from one sequence and compete for the same next number.
        params.setValue(QStringLiteral("单据编号方式"), QStringLiteral("4"));
        params.setValue(QStringLiteral("单据编号流水号位数"), QStringLiteral("5"));
        const QList<TCols> columns = GridColumns(db, QStringLiteral("cqsalebill"));
        for (int i = 0; i < count; ++i) {
            BillDocument bill(columns);
            // i % 3 + 1 cycles through 1, 2 and 3 lines per bill.
            const int lines = i % 3 + 1;
            bill.setRowCount(lines);
            bill.setHeader(QStringLiteral("fcs"), QStringLiteral("%1-%2").arg(tag).arg(i));
            // A placeholder that the save replaces with a generated number, as in the store tests.
            bill.setHeader(QStringLiteral("fbillno"), QStringLiteral("proposed"));
            bill.setHeader(QStringLiteral("fdate"), QStringLiteral("2026-12-12"));
            for (int r = 0; r < lines; ++r) {
                bill.setCell(r, QStringLiteral("FXINGHAO"), QStringLiteral("产品%1").arg(r));
                bill.setCell(r, QStringLiteral("FQTY"), QString::number(r + 1));
            }
            // Each bill gets its own BillStore; the first refused save ends the worker with its
            // message.
            const SaveResult result = BillStore(db, params).SaveBill(bill);
            if (!result.saved) {
                std::fprintf(stderr, "%s\n", result.message.toUtf8().constData());
                return 1;
            }
        }
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
