/*
 * Adds a catalogue product for a bill line, provided that at least one of name and guige is given,
 * the product is not on record, the code is free and a product class exists. The product goes
 * under the class with the lowest FClassID. The id and the insert both run inside db.tryWork, and
 * tryWork's result is what is returned.
 */
#include "productrecords.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "core/productidentity.h"
#include "core/queryhelpers.h"

bool RecordNewProduct(Database &db, const QString &code, const QString &description, const QString &name,
                      const QString &guige, const QString &unit)
{
    if (name.isEmpty() && guige.isEmpty())
        return false;
    if (ProductExists(db, name, guige))
        return false;
    if (!code.isEmpty()) {
        // Codes compare in upper case, so a code "ab1" counts as taken when "AB1" is stored. An
        // empty code skips this check.
        QSqlQuery taken = db.exec(QStringLiteral("select 1 from cqproduct where upper(FBianma)=? limit 1"), {code.toUpper()});
        if (taken.next())
            return false;
    }
    const int classId = SelectValue(db, QStringLiteral("cqproductclass"), QStringLiteral("min(FClassID)")).toInt();
    if (classId <= 0)
        return false;
    return db.tryWork([&] {
        // The number is drawn inside the work, so a failed insert does not leave the id half used
        // outside the attempt.
        const QString id = NextNumber(db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"));
        db.exec(QStringLiteral("insert into cqproduct(FModelID,FClassID,FBianma,FName,FXinghao,FXINGHAOPYM,FGuige,FHide,FUnit) "
                               "values(?,?,?,?,?,?,?,0,?)"),
                {id.toLongLong(), classId, code, description, name, PinyinInitials(name), guige, unit});
    });
}
