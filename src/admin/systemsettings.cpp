/*
 * Holds the settings dialog's fixed tables (the page of each parameter, the saved parameters in
 * order, the company columns, the numbering schemes) and the work behind its buttons. check trims
 * and defaults the input in place. It then runs ParameterRules field by field against a candidate
 * copy of the stored parameters and returns the first refusal, with its page. save runs check,
 * writes every saved parameter and the company row in one transaction, and then copies the values
 * into the in-memory SystemParameters. The logo, report-engine and upgrade actions report their
 * text through a message pointer that must not be null.
 */
#include "systemsettings.h"
#include "core/pictures.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/numberformat.h"
#include "core/parameterrules.h"
#include "core/picturestore.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"
#include "printing/reportrenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

const QString kLogo = QStringLiteral("COMLOGO.gif");

// Turns UTF-8 literals, the form the tables below are written in, into a QStringList in the same
// order.
QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *t : list)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

QString SystemSettings::pageCaption(Page page)
{
    switch (page) {
    case Page::Basic: return QStringLiteral("基本参数");
    case Page::Billing: return QStringLiteral("开单参数");
    case Page::Other: return QStringLiteral("其他参数");
    case Page::Numbering: return QStringLiteral("单据编号");
    case Page::Company: return QStringLiteral("公司信息");
    }
    // Reached only for a value outside the five pages of the enum.
    return {};
}

SystemSettings::Page SystemSettings::pageOf(const QString &parameter)
{
    static const QStringList billing = texts({"自动保存送货单成本价", "销售送货单价使用客户折扣率", "填充单据单价来源于", "自动填充的客户资料来源",
                                              "自动记录客户信息到客户资料库中", "送货单自动填写个人成本", "自动填充单据单价", "使用指定打印模板打印送货单",
                                              "根据规格推导计算数量", "规格推导计算数量后分母参数", "规格推导计算数量分隔符", "记忆送货单中的备注",
                                              "自动记录产品资料到产品库中", "推导性数量的算法"});
    static const QStringList other = texts({"数量精度", "单价精度", "金额精度", "重量精度"});
    static const QStringList numbering = texts({"单据编号方式", "单据编号流水号位数", "起始单号", "默认打印机"});
    // A name in none of the three lists, an unknown name included, belongs to the basic page.
    if (billing.contains(parameter))
        return Page::Billing;
    if (other.contains(parameter))
        return Page::Other;
    if (numbering.contains(parameter))
        return Page::Numbering;
    return Page::Basic;
}

const QStringList &SystemSettings::savedParameters()
{
    // save writes exactly these, in this order, and the last pass of check covers them all.
    static const QStringList all = texts(
        {"数量精度", "单价精度", "金额精度", "重量精度", "默认客户", "显示大写", "启用条码功能", "销售单列取数来自", "产品重复处理方式", "名称型号规格",
         "保存成功是否提示", "送货单自动填写个人成本", "条形码最短长度", "保存成功,自动开新单", "自动保存送货单成本价", "自动填充单据单价",
         "填充单据单价来源于", "销售送货单价使用客户折扣率", "默认单据行数", "自动填充的客户资料来源", "自动记录客户信息到客户资料库中", "自动查单天数",
         "退出时自动备份数据库", "是否显示重量合计", "单据编号流水号位数", "起始单号", "单据编号方式", "使用指定打印模板打印送货单", "根据规格推导计算数量",
         "规格推导计算数量分隔符", "规格推导计算数量后分母参数", "显示主界面LOGO", "记忆送货单中的备注", "查单界面数据展示方式",
         "自动记录产品资料到产品库中", "推导性数量的算法", "默认打印机", "默认税率", "条码自动输入数量", "未打印的颜色", "已打印的颜色", "已签回的颜色",
         "已作废的颜色"});
    return all;
}

const QList<SystemSettings::CompanyField> &SystemSettings::companyFields()
{
    static const QList<CompanyField> all = {
        {QStringLiteral("FCName"), QStringLiteral("公司名称:")},        {QStringLiteral("FCAddress"), QStringLiteral("公司地址:")},
        {QStringLiteral("FCPhone"), QStringLiteral("联系电话:")},       {QStringLiteral("FCFax"), QStringLiteral("传真号码:")},
        {QStringLiteral("FCLinker"), QStringLiteral("联系人员:")},      {QStringLiteral("FCPostCode"), QStringLiteral("邮政编码:")},
        {QStringLiteral("FCMail"), QStringLiteral("电子邮件:")},        {QStringLiteral("FCHttp"), QStringLiteral("公司网址:")},
        {QStringLiteral("FCSimpleName"), QStringLiteral("公司简称:")},  {QStringLiteral("FCSEnglishName"), QStringLiteral("英文名称:")},
        {QStringLiteral("FCEnglishAddress"), QStringLiteral("英文地址:")}, {QStringLiteral("FBank"), QStringLiteral("开户银行:")},
        {QStringLiteral("FAccount"), QStringLiteral("银行账号:")},      {QStringLiteral("FShuihao"), QStringLiteral("税务登记证号:")},
    };
    return all;
}

const QStringList &SystemSettings::numberingSchemes()
{
    // Position n-1 holds scheme n, so the stored value is the item's number as text.
    static const QStringList all = texts({"1、直接流水编号(如：00001)", "2、按年月+流水编号(如：2010050001)", "3、按年月日+流水编号(如：20100516001)",
                                          "4、前缀+直接流水编号(如：XS-00001)", "5、前缀+按年月+流水编号(如：XS-2010050001)",
                                          "6、前缀+按年月日+流水编号(如：XS-20100516001)", "7、年月日时分秒(如：20100516105834)",
                                          "8、前缀+年月日时分秒(如：XS-20100516105834)", "9、客户编码+“-”+按年+流水编号(如:JS-2013001)",
                                          "10、客户编码+“-”+按年月+流水编号(如:JS-201304001)"});
    return all;
}

QString SystemSettings::precisionExample(const QString &pattern, bool *ok)
{
    // Only the offered patterns: the number formatter would make something of any text, and a
    // pattern the parameters refuse could not be saved anyway.
    const QString p = pattern.trimmed().isEmpty() ? QStringLiteral("#0.00") : pattern.trimmed();
    *ok = ParameterRules::precisionPatterns().contains(p);
    // ok is written on every call, so it must point somewhere.
    return *ok ? NumberFormat(p, 1234.56) : QString();
}

std::optional<SystemSettings::Refusal> SystemSettings::check(Input &input, const SystemParameters &current)
{
    QHash<QString, QString> &v = input.values;
    // Every value is trimmed in place first, so input leaves check trimmed and defaulted. save
    // takes its Input by value, so its caller's copy is not changed.
    for (auto it = v.begin(); it != v.end(); ++it)
        *it = it->trimmed();
    // Writes the default into v only when the trimmed value is empty. v[] also adds a missing
    // name, so such a parameter is never absent afterwards.
    const auto defaultWhenEmpty = [&v](const char *name, const char *value) {
        QString &text = v[QString::fromUtf8(name)];
        if (text.isEmpty())
            text = QString::fromUtf8(value);
    };
    // All four precisions default to "#0.00" before the first check. They are checked only in the
    // final pass, and only if changed.
    for (const char *precision : {"数量精度", "单价精度", "金额精度", "重量精度"})
        defaultWhenEmpty(precision, "#0.00");

    // The values as they will stand, for the rules that look at another parameter.
    SystemParameters candidate = current;
    // Checks one name against the given set of parameters. The page comes from pageOf, so the
    // dialog can switch to the tab that holds the field.
    const auto refuse = [&](const QString &name, const SystemParameters &others) -> std::optional<Refusal> {
        const QString message = ParameterRules::refusal(name, v.value(name), others);
        if (message.isEmpty())
            return std::nullopt;
        return Refusal{message, name, pageOf(name)};
    };
    // Defaults the field, stores it in candidate and then checks it. Each later rule therefore
    // sees the fields checked before it with their new values, and the rest still as stored.
    const auto checkOne = [&](const char *name, const char *whenEmpty) -> std::optional<Refusal> {
        if (whenEmpty)
            defaultWhenEmpty(name, whenEmpty);
        const QString key = QString::fromUtf8(name);
        candidate.setValue(key, v.value(key));
        return refuse(key, candidate);
    };

    // The numbering scheme is only defaulted here; its check is the final pass.
    defaultWhenEmpty("单据编号方式", "1");
    if (auto r = checkOne("默认单据行数", "11"))
        return r;
    if (auto r = checkOne("自动查单天数", "7"))
        return r;
    // The serial digits alone: whether the start number fits them is the start number's check.
    defaultWhenEmpty("单据编号流水号位数", "3");
    candidate.setValue(QStringLiteral("单据编号流水号位数"), v.value(QStringLiteral("单据编号流水号位数")));
    // A copy with 起始单号 set to "0" keeps the stored start number out of the digits' rule. The next
    // check then judges the start number against the new digits, which candidate already holds.
    SystemParameters noStart = candidate;
    noStart.setValue(QStringLiteral("起始单号"), QStringLiteral("0"));
    if (auto r = refuse(QStringLiteral("单据编号流水号位数"), noStart))
        return r;
    if (auto r = checkOne("起始单号", "0"))
        return r;
    if (auto r = checkOne("条形码最短长度", "3"))
        return r;
    if (auto r = checkOne("默认税率", nullptr))
        return r;
    if (auto r = checkOne("条码自动输入数量", nullptr))
        return r;

    const QString backup = QStringLiteral("退出时自动备份数据库");
    // Without backup at exit, the directory is stored empty. With it, the trimmed path must name
    // an existing directory; this is checked here, not by ParameterRules.
    if (!input.backupAtExit)
        v[backup].clear();
    else if (v.value(backup).isEmpty() || !QDir(v.value(backup)).exists())
        return Refusal{QStringLiteral("数据备份存放目录不正确，请选择正确的存放目录!"), backup, pageOf(backup)};

    const QString separator = QStringLiteral("规格推导计算数量分隔符");
    // The separator is checked only while quantity derivation is "1". Otherwise it just defaults
    // to "*", so a blank is never stored.
    if (v.value(QStringLiteral("根据规格推导计算数量")) == QLatin1String("1")) {
        if (auto r = checkOne("规格推导计算数量分隔符", nullptr))
            return r;
    } else {
        defaultWhenEmpty("规格推导计算数量分隔符", "*");
    }
    if (auto r = checkOne("规格推导计算数量后分母参数", "1"))
        return r;

    // Everything else the user changed must still be a value its parameter allows; a value
    // left as it was stored is written back as it is.
    for (const QString &name : savedParameters())
        candidate.setValue(name, v.value(name));
    // candidate already holds every new value, so each rule sees the full set. Only values that
    // differ from current are checked, in savedParameters order.
    for (const QString &name : savedParameters())
        if (v.value(name) != current.value(name))
            if (auto r = refuse(name, candidate))
                return r;
    return std::nullopt;
}

SystemSettings::SystemSettings(Database &db)
    : m_db(db)
{
}

QHash<QString, QString> SystemSettings::company() const
{
    QStringList columns;
    for (const CompanyField &f : companyFields())
        columns << f.column;
    QHash<QString, QString> out;
    // One select over the fixed columns. out is filled by position, so column i of the list pairs
    // with value i of the row.
    QSqlQuery q = m_db.exec(QStringLiteral("select %1 from cqcompanyinfo where FItemID=1").arg(columns.join(QLatin1Char(','))));
    // A missing FItemID 1 row still gives every column an entry, with an empty text.
    const bool found = q.next();
    for (int i = 0; i < columns.size(); ++i)
        out.insert(columns[i], found ? q.value(i).toString() : QString());
    return out;
}

std::optional<SystemSettings::Refusal> SystemSettings::save(Input input, const QHash<QString, QString> &company, SystemParameters &params)
{
    // A refusal leaves both the database and params untouched.
    if (auto refusal = check(input, params))
        return refusal;
    m_db.transaction([&] {
        // Every saved parameter is written by name into pisysparameter, whether it changed or not.
        for (const QString &name : savedParameters())
            m_db.exec(QStringLiteral("update pisysparameter set fparameter=? where fname=?"), {input.values.value(name), name});
        // Column names come from the fixed list above, never from input.
        for (const CompanyField &f : companyFields())
            m_db.exec(QStringLiteral("update cqcompanyinfo set %1=? where FItemID=1").arg(f.column), {company.value(f.column).trimmed()});
        LogOperation(m_db, QStringLiteral("系统设置"), QStringLiteral("保存"));
    });
    // params is updated only after the transaction call has returned, so the in-memory values
    // follow what was written.
    for (const QString &name : savedParameters())
        params.setValue(name, input.values.value(name));
    return std::nullopt;
}

bool SystemSettings::storeLogo(const QString &appFolder, const QString &path, QString *message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("无法读取文件【%1】。").arg(path);
        return false;
    }
    // The size limit is checked before readAll, so an oversized file is never read. The message
    // gives the limit in whole megabytes, by integer division.
    if (file.size() > Pictures::MaxBytes) {
        *message = QStringLiteral("文件【%1】超过 %2 MB，不能作为公司LOGO。").arg(path).arg(Pictures::MaxBytes / (1024 * 1024));
        return false;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    // canRead probes the format from the bytes, so an unknown format gets its own message before
    // any decoding is tried.
    if (!QImageReader(&buffer).canRead()) {
        *message = QStringLiteral("文件【%1】不是可以识别的图片。").arg(path);
        return false;
    }
    const QImage image = Pictures::read(bytes, QStringLiteral("文件【%1】").arg(path), message);
    // On a null image, the message is whatever Pictures::read left in it.
    if (image.isNull())
        return false;
    // The picture keeps its own format (readers go by the content, not by the name), scaled
    // down once to what a logo ever prints at.
    if (!PictureStore(m_db, appFolder).store(kLogo, Pictures::fitted(bytes, image, Pictures::LogoPixels))) {
        *message = QStringLiteral("公司LOGO保存失败。");
        return false;
    }
    return true;
}

bool SystemSettings::checkReportEngine(QString *message)
{
    QString reason;
    // On failure, the self-check's reason follows the message on a new line.
    if (ReportRenderer::selfCheck(&reason)) {
        *message = QStringLiteral("打印控件重新注册成功。");
        return true;
    }
    *message = QStringLiteral("注册失败，请联系系统管理员！\n") + reason;
    return false;
}

bool SystemSettings::upgradeDatabase(QString *message)
{
    try {
        // Only DatabaseError is caught and turned into a message; any other exception passes to
        // the caller.
        SchemaMigrator::migrate(m_db);
    } catch (const DatabaseError &e) {
        *message = QStringLiteral("数据库升级失败，请联系系统管理员！\n") + e.text();
        return false;
    }
    *message = QStringLiteral("数据库升级成功！");
    return true;
}
