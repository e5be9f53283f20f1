#include "productrecords.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"

bool RecordNewProduct(Database &db, const QString &code, const QString &description, const QString &name,
                      const QString &guige, const QString &unit)
{
    if (name.isEmpty() && guige.isEmpty())
        return false;
    // A product is its name and guige; an empty guige also matches a missing one.
    QSqlQuery exists = db.exec(QStringLiteral("select 1 from cqproduct where upper(FXinghao)=? and "
                                              "(upper(FGuige)=? or (FGuige is null and ?='')) limit 1"),
                               {name.toUpper(), guige.toUpper(), guige});
    if (exists.next())
        return false;
    if (!code.isEmpty()) {
        QSqlQuery taken = db.exec(QStringLiteral("select 1 from cqproduct where upper(FBianma)=? limit 1"), {code.toUpper()});
        if (taken.next())
            return false;
    }
    const int classId = SelectValue(db, QStringLiteral("cqproductclass"), QStringLiteral("min(FClassID)")).toInt();
    if (classId <= 0)
        return false;
    return db.tryWork([&] {
        const QString id = NextNumber(db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"));
        db.exec(QStringLiteral("insert into cqproduct(FModelID,FClassID,FBianma,FName,FXinghao,FXINGHAOPYM,FGuige,FHide,FUnit) "
                               "values(?,?,?,?,?,?,?,0,?)"),
                {id.toLongLong(), classId, code, description, name, PinyinInitials(name), guige, unit});
    });
}
