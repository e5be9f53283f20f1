/*
 * Lists the saved fields and builds the refusal text that names the line limit.
 */
#include "billdocument.h"

QStringList BillDocument::SavedColumns() const
{
    QStringList fields;
    for (const TCols &c : columns())
        if (c.FIsSave == 0)
            fields.append(c.ffieldname);
    return fields;
}

QString BillDocument::tooManyLinesText()
{
    return QStringLiteral("一张单据最多只能有 %1 行！").arg(MaxLines);
}
