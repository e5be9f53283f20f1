#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// What the harness knows of the data it handed to vordex-cli, to judge what the database holds.
// A bill carries its version tag in fmemo; an imported product set its batch prefix in the name.
struct SoakLedger
{
    struct Version
    {
        int lines = 0;
        qint64 cents = 0;  // the bill's amount, summed from its lines by the harness itself
    };
    QHash<QString, Version> versions;       // by tag
    QHash<qint64, QSet<QString>> mustHave;  // bills whose save finished: the tags they may carry
    QHash<QString, int> importBatches;      // by name prefix: the rows of the sheet
    QSet<QString> importsFinished;
};
