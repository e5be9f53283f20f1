#include "billdocument.h"

QStringList BillDocument::SavedColumns() const
{
    QStringList fields;
    for (const TCols &c : columns())
        if (c.FIsSave == 0)
            fields.append(c.ffieldname);
    return fields;
}
