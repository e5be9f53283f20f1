/*
 * Keeps the system parameters in memory. load reads the visible pisysparameter rows whose names
 * appear in the fixed definitions list, trims their values, and fills blanks for the start number,
 * the use count and the four status colours. It also takes a bill-type caption from
 * cqStockBillType and makes three folders under the application folder. value and operator[] read
 * the hash, setValue changes it only in memory, and update writes one row and then the hash. A
 * name that was never loaded reads as an empty string.
 */
#include "systemparameters.h"

#include "database.h"

#include <QDir>

const QList<SystemParameterDefinition> &SystemParameters::definitions()
{
    // Built once on the first call and shared by every caller after that. Only the names matter to
    // load and isKnown; initialValue is not read in this file.
    static const QList<SystemParameterDefinition> all = {
        {QStringLiteral("数量精度"), QStringLiteral("#0.00")},
        {QStringLiteral("单价精度"), QStringLiteral("#0.00")},
        {QStringLiteral("金额精度"), QStringLiteral("#0.00")},
        {QStringLiteral("重量精度"), QStringLiteral("#0.00")},
        {QStringLiteral("默认客户"), QString()},
        {QStringLiteral("显示大写"), QStringLiteral("1")},
        {QStringLiteral("默认单据行数"), QStringLiteral("11")},
        {QStringLiteral("销售单列取数来自"), QStringLiteral("1")},
        {QStringLiteral("产品重复处理方式"), QStringLiteral("1")},
        {QStringLiteral("名称型号规格"), QStringLiteral("1")},
        {QStringLiteral("保存成功是否提示"), QStringLiteral("1")},
        {QStringLiteral("送货单自动填写个人成本"), QStringLiteral("1")},
        {QStringLiteral("启用条码功能"), QStringLiteral("0")},
        {QStringLiteral("条形码最短长度"), QStringLiteral("5")},
        {QStringLiteral("保存成功,自动开新单"), QStringLiteral("1")},
        {QStringLiteral("自动保存送货单成本价"), QStringLiteral("1")},
        {QStringLiteral("自动填充单据单价"), QStringLiteral("1")},
        {QStringLiteral("填充单据单价来源于"), QStringLiteral("出厂价")},
        {QStringLiteral("上次保存数据库的日期"), QString()},
        {QStringLiteral("销售送货单价使用客户折扣率"), QStringLiteral("0")},
        {QStringLiteral("自动填充的客户资料来源"), QStringLiteral("最近单据")},
        {QStringLiteral("自动记录客户信息到客户资料库中"), QStringLiteral("1")},
        {QStringLiteral("SHOWFUNCTION"), QStringLiteral("1")},
        {QStringLiteral("自动查单天数"), QStringLiteral("7")},
        {QStringLiteral("退出时自动备份数据库"), QString()},
        {QStringLiteral("是否显示重量合计"), QStringLiteral("1")},
        {QStringLiteral("单据编号方式"), QStringLiteral("1")},
        {QStringLiteral("单据编号流水号位数"), QStringLiteral("7")},
        {QStringLiteral("使用指定打印模板打印送货单"), QString()},
        {QStringLiteral("根据规格推导计算数量"), QStringLiteral("1")},
        {QStringLiteral("规格推导计算数量分隔符"), QStringLiteral("*")},
        {QStringLiteral("规格推导计算数量后分母参数"), QStringLiteral("1")},
        {QStringLiteral("显示主界面LOGO"), QStringLiteral("1")},
        {QStringLiteral("记忆送货单中的备注"), QStringLiteral("1")},
        {QStringLiteral("查单界面数据展示方式"), QStringLiteral("1")},
        {QStringLiteral("inf文件的互联网路径"), QString()},
        {QStringLiteral("自动记录产品资料到产品库中"), QStringLiteral("1")},
        {QStringLiteral("推导性数量的算法"), QStringLiteral("0")},
        {QStringLiteral("起始单号"), QStringLiteral("0")},
        {QStringLiteral("默认打印机"), QString()},
        {QStringLiteral("默认税率"), QString()},
        {QStringLiteral("条码自动输入数量"), QString()},
        {QStringLiteral("软件使用次数"), QStringLiteral("0")},
        // Row colours by status, as colour text ($00BBGGRR or a colour name).
        {QStringLiteral("未打印的颜色"), QStringLiteral("clWhite")},
        {QStringLiteral("已打印的颜色"), QStringLiteral("$00C8F0C8")},
        {QStringLiteral("已签回的颜色"), QStringLiteral("$00F0D8B4")},
        {QStringLiteral("已作废的颜色"), QStringLiteral("$00C0C0C0")},
    };
    return all;
}

bool SystemParameters::isKnown(const QString &name)
{
    // A linear scan with an exact, case-sensitive match on the name.
    for (const SystemParameterDefinition &d : definitions())
        if (d.name == name)
            return true;
    return false;
}

void SystemParameters::load(Database &db, const QString &appFolder)
{
    // Dates: the program formats every date itself as yyyy-MM-dd (DateText), whatever the
    // machine's locale says, so there is no system setting to change here.

    QSqlQuery types = db.exec(QStringLiteral("select FTypeID, FCaptionName from cqStockBillType order by FIndex, FTypeID"));
    // Every row is read, so if several rows carry FTypeID 103, the last one in FIndex order sets
    // the caption. With none, the caption keeps its earlier value.
    while (types.next())
        if (types.value(0).toInt() == 103)
            m_deliveryNoteCaption = types.value(1).toString();

    // appFolder is joined to each name with no separator in between, so it must already end with
    // one. mkpath leaves existing folders alone.
    for (const char *folder : {"template", "gif", "tmp"})
        QDir().mkpath(appFolder + QString::fromLatin1(folder));

    QSqlQuery rows = db.exec(QStringLiteral("select fname, fparameter from pisysparameter where fhide=0 order by findex asc"));
    while (rows.next()) {
        const QString name = rows.value(0).toString();
        // Names outside the definitions are dropped. For a name stored twice, the row with the
        // larger findex wins, because the rows arrive in findex order.
        if (isKnown(name))
            m_values.insert(name, rows.value(1).toString().trimmed());
    }

    for (const char *name : {"起始单号", "软件使用次数"}) {
        const QString key = QString::fromUtf8(name);
        // A name missing from the table or blank after trimming gets "0", so callers that convert
        // these two to numbers get 0.
        if (m_values.value(key).trimmed().isEmpty())
            m_values.insert(key, QStringLiteral("0"));
    }
    for (const char *name : {"未打印的颜色", "已打印的颜色", "已签回的颜色", "已作废的颜色"}) {
        const QString key = QString::fromUtf8(name);
        // The four colour parameters are handled the same way, but they fall back to the text
        // $FFFFFFFF, not to their initial values in the definitions.
        if (m_values.value(key).trimmed().isEmpty())
            m_values.insert(key, QStringLiteral("$FFFFFFFF"));
    }

    // Fixed text; it is not read from the database.
    m_versionText = QStringLiteral("V1.3");

}

void SystemParameters::update(Database &db, const QString &name, const QString &value)
{
    // Name and value are bound parameters, so quotes in either need no escaping. When no row has
    // that name nothing is written, yet the hash below still takes the value.
    db.exec(QStringLiteral("update pisysparameter set fparameter=? where fname=?"), {value, name});
    m_values.insert(name, value);
}

void LoadSystemParameters(Database &db, const QString &appFolder, SystemParameters &params)
{
    params.load(db, appFolder);
}
