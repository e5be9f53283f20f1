/*
 * Fills a new database with its starting rows and adds the stock print templates, reading most of
 * the rows from JSON files compiled into the program under ":/seed/". SeedDatabase writes fixed
 * rows first, then walks each seed file and turns every JSON object into one insert through
 * insertObject. That helper copies only the object's plain values, so nested arrays such as
 * "children" or "permissions" are read by the caller as rows of other tables. SeedPrintTemplates
 * can run on a database that already has templates, since it skips any whose name is taken.
 */
#include "seeddata.h"

#include "core/passwordhash.h"
#include "database.h"
#include "databaseerror.h"
#include "queryhelpers.h"
#include "systemparameters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Q_INIT_RESOURCE may not be used inside a namespace, so this wrapper sits outside the anonymous
// one. It registers the compiled-in "seed" resource before the first file is opened, and calling
// it again does no harm.
static void initSeedResources()
{
    Q_INIT_RESOURCE(seed);
}

namespace {

QByteArray readSeedBytes(const char *name)
{
    initSeedResources();
    QFile f(QStringLiteral(":/seed/") + QString::fromLatin1(name));
    // A seed file that cannot be opened stops the seeding with an internal error rather than
    // leaving a half-filled database.
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError::internal(QStringLiteral("seed data %1 is missing from the program").arg(QString::fromLatin1(name)));
    return f.readAll();
}

QJsonDocument readSeed(const char *name)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readSeedBytes(name), &error);
    // fromJson returns a null document on a parse error, and the parser's message goes into the
    // error text.
    if (doc.isNull())
        throw DatabaseError::internal(QStringLiteral("seed data %1: %2").arg(QString::fromLatin1(name), error.errorString()));
    return doc;
}

// Each plain member of the object becomes a column of the same name, and arrays and nested objects
// are left out. `extra` is taken by value, and a member with the same key as one of its entries
// replaces that entry. So a JSON "FParentID" on a module wins over the parent passed in.
void insertObject(Database &db, const QString &table, const QJsonObject &object, QVariantMap extra = {})
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isArray() && !it.value().isObject())
            extra.insert(it.key(), it.value().toVariant());
    InsertRow(db, table, extra);
}

} // namespace

void SeedDatabase(Database &db)
{
    InsertRow(db, QStringLiteral("cq_user"),
              {{QStringLiteral("FUsreCode"), QStringLiteral("001")},
               {QStringLiteral("FUserName"), QStringLiteral("系统管理员")},
               {QStringLiteral("FPassword"), HashPassword(QString())},
               {QStringLiteral("FValid"), 1},
               {QStringLiteral("FIfAdmin"), 1},
               {QStringLiteral("FDescription"), QStringLiteral("内置管理员")}});

    // System parameters get findex 1, 2, 3 … in the order of their definitions, which is the order
    // the parameter list shows.
    int index = 0;
    for (const SystemParameterDefinition &p : SystemParameters::definitions())
        InsertRow(db, QStringLiteral("pisysparameter"),
                  {{QStringLiteral("fname"), p.name}, {QStringLiteral("fparameter"), p.initialValue},
                   {QStringLiteral("fhide"), 0}, {QStringLiteral("findex"), ++index}});

    // The single company row has key 1, and every listed text column starts as empty text rather
    // than NULL.
    QVariantMap company{{QStringLiteral("FItemID"), 1}};
    for (const char *column : {"FCName", "FCSimpleName", "FCSEnglishName", "FCAddress", "FCEnglishAddress", "FCPhone", "FCFax",
                               "FCLinker", "FCPostCode", "FCMail", "FCHttp", "FBank", "FAccount", "FShuihao"})
        company.insert(QString::fromLatin1(column), QString());
    InsertRow(db, QStringLiteral("cqcompanyinfo"), company);

    for (const QJsonValue &type : readSeed("billtypes.json").array())
        insertObject(db, QStringLiteral("cqStockBillType"), type.toObject());

    // The module tree is read two levels deep. Roots get FParentID 0, and each child gets its
    // root's FModuleID. Only a child's "permissions" are inserted, each tied to that child's
    // FModuleID, so permissions on a root would be ignored.
    for (const QJsonValue &rootValue : readSeed("modules.json").array()) {
        const QJsonObject root = rootValue.toObject();
        insertObject(db, QStringLiteral("cq_Module"), root, {{QStringLiteral("FParentID"), 0}});
        for (const QJsonValue &childValue : root.value(QStringLiteral("children")).toArray()) {
            const QJsonObject child = childValue.toObject();
            const QVariant moduleId = child.value(QStringLiteral("FModuleID")).toVariant();
            insertObject(db, QStringLiteral("cq_Module"), child, {{QStringLiteral("FParentID"), root.value(QStringLiteral("FModuleID")).toVariant()}});
            for (const QJsonValue &permission : child.value(QStringLiteral("permissions")).toArray())
                insertObject(db, QStringLiteral("cq_ModulePermission"), permission.toObject(), {{QStringLiteral("FModuleID"), moduleId}});
        }
    }

    // The grid file is an object keyed by table name. findex restarts at 1 for each table and
    // follows the order of that table's array.
    const QJsonObject grids = readSeed("picxGridsetting.json").object();
    for (auto grid = grids.begin(); grid != grids.end(); ++grid) {
        int findex = 0;
        for (const QJsonValue &row : grid.value().toArray())
            insertObject(db, QStringLiteral("picxGridsetting"), row.toObject(),
                         {{QStringLiteral("ftablename"), grid.key()}, {QStringLiteral("findex"), ++findex}});
    }

    int hint = 0;
    // Hints are numbered 1, 2, 3 … in file order, because the table is given its keys explicitly
    // here.
    for (const QJsonValue &text : readSeed("hints.json").array())
        InsertRow(db, QStringLiteral("cqfriendhint"), {{QStringLiteral("finterid"), ++hint}, {QStringLiteral("fhint"), text.toString()}});

    const QJsonObject classes = readSeed("classes.json").object();
    // Each default class is a root row with id 1, parent 0, shown, index 1. The product class keys
    // on FClassID and the other two on FItemID. A name missing from classes.json becomes empty
    // text.
    const QVariantMap root{{QStringLiteral("FParentID"), 0}, {QStringLiteral("FHide"), 0}, {QStringLiteral("FIndex"), 1}};
    QVariantMap productClass = root;
    productClass.insert(QStringLiteral("FClassID"), 1);
    productClass.insert(QStringLiteral("FName"), classes.value(QStringLiteral("productClass")).toString());
    InsertRow(db, QStringLiteral("cqproductclass"), productClass);
    QVariantMap customerClass = root;
    customerClass.insert(QStringLiteral("FItemID"), 1);
    customerClass.insert(QStringLiteral("FName"), classes.value(QStringLiteral("customerClass")).toString());
    InsertRow(db, QStringLiteral("picuslink"), customerClass);
    QVariantMap employeeGroup = root;
    employeeGroup.insert(QStringLiteral("FItemID"), 1);
    employeeGroup.insert(QStringLiteral("FName"), classes.value(QStringLiteral("employeeGroup")).toString());
    InsertRow(db, QStringLiteral("piperlink"), employeeGroup);
}

void SeedPrintTemplates(Database &db)
{
    struct Seed
    {
        const char *name;
        int function;
        const char *file;
    };
    static const Seed seeds[] = {
        {"送货单(A4)", 103, "templates/delivery-a4.json"},
        {"送货单(241×140二等分)", 103, "templates/delivery-241x140.json"},
        {"送货单(241×93三等分)", 103, "templates/delivery-241x93.json"},
        {"送货单(241×140二等分套打)", 103, "templates/delivery-241x140-overlay.json"},
        {"送货单(241×93三等分套打)", 103, "templates/delivery-241x93-overlay.json"},
        {"对账单(A4)", 1001, "templates/statement-a4.json"},
    };
    for (const Seed &seed : seeds) {
        const QString name = QString::fromUtf8(seed.name);
        // A template counts as present when a row has the same name ignoring case; only then is it
        // skipped, and its file is not read at all.
        if (!SelectValue(db, QStringLiteral("cq_doc_template"), QStringLiteral("FItemID"), Where(QStringLiteral("upper(FName)=?"), {name.toUpper()})).isEmpty())
            continue;
        const QByteArray content = readSeedBytes(seed.file);
        InsertRow(db, QStringLiteral("cq_doc_template"),
                  {{QStringLiteral("FName"), name},
                   {QStringLiteral("FGongneng"), seed.function},
                   {QStringLiteral("FDescription"), QJsonDocument::fromJson(content).object().value(QStringLiteral("description")).toString()},
                   {QStringLiteral("FDefault"), 0},
                   {QStringLiteral("FIndex"), NextNumber(db, QStringLiteral("cq_doc_template"), QStringLiteral("FIndex")).toInt()},
                   {QStringLiteral("FContent"), content}});
    }
}
