#include "parameterrules.h"

#include "colourtext.h"
#include "numberformat.h"
#include "numberlimits.h"
#include "systemparameters.h"
#include "textlimits.h"

#include <QDate>
#include <QDir>

namespace {

enum class Kind {
    FreeText,     // any text, also empty
    Precision,    // one of the offered number patterns
    YesNo,        // "1" or "0"
    Choice,       // one of the listed texts
    WholeRange,   // a whole number within [low, high]
    Number,       // a number within the bounds of its kind, or empty
    NonZero,      // a number other than 0, within the bounds of its kind
    Colour,       // colour text ColourFromText reads
    Separator,    // one character that cannot be part of a number
    Folder,       // empty or an existing folder
    Date,         // empty or yyyy-MM-dd
    StartNumber,  // 0, or a serial number that fits the serial digits
};

struct Rule
{
    const char *name;
    Kind kind;
    QStringList choices = {};
    qint64 low = 0;
    qint64 high = 0;
    // The settings dialog's own words for a value that is no number / below the range (for
    // "起始单号": too large), shared so the dialog and the command line say the same.
    const char *badInput = nullptr;
    const char *outOfRange = nullptr;
    NumberLimits::Kind limit = NumberLimits::Kind::None;  // the bounds of a Number or NonZero
};

const QList<Rule> &rules()
{
    static const QList<Rule> all = {
        {"数量精度", Kind::Precision},
        {"单价精度", Kind::Precision},
        {"金额精度", Kind::Precision},
        {"重量精度", Kind::Precision},
        {"默认客户", Kind::FreeText},
        {"显示大写", Kind::YesNo},
        {"默认单据行数", Kind::WholeRange, {}, 3, 99, "默认单据行数输入错误，请更正!", "默认单据行数必须大于3，请更正!"},
        {"销售单列取数来自", Kind::Choice, {"1", "2", "3"}},
        {"产品重复处理方式", Kind::Choice, {"1", "2"}},
        {"名称型号规格", Kind::Choice, {"1", "2", "3"}},
        {"保存成功是否提示", Kind::YesNo},
        {"送货单自动填写个人成本", Kind::YesNo},
        {"启用条码功能", Kind::YesNo},
        {"条形码最短长度", Kind::WholeRange, {}, 3, 20, "条码最少位数输入错误，请更正!", "条码最少位数必须大于3，请更正!"},
        {"保存成功,自动开新单", Kind::YesNo},
        {"自动保存送货单成本价", Kind::YesNo},
        {"自动填充单据单价", Kind::YesNo},
        {"填充单据单价来源于", Kind::Choice,
         {"出厂价", "销售价1", "销售价2", "销售价3", "销售价4", "销售价5", "最近该产品售价", "最近该客户售价", "客户关联产品价格"}},
        {"上次保存数据库的日期", Kind::Date},
        {"销售送货单价使用客户折扣率", Kind::YesNo},
        {"自动填充的客户资料来源", Kind::Choice, {"最近单据", "客户资料"}},
        {"自动记录客户信息到客户资料库中", Kind::YesNo},
        {"SHOWFUNCTION", Kind::WholeRange, {}, 0, 999},
        {"自动查单天数", Kind::WholeRange, {}, 2, 20000, "自动查单天数输入错误，请更正!", "自动查单天数必须大于2，请更正!"},
        {"退出时自动备份数据库", Kind::Folder, {}, 0, 0, "数据备份存放目录不正确，请选择正确的存放目录!"},
        {"是否显示重量合计", Kind::YesNo},
        {"单据编号方式", Kind::Choice, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"单据编号流水号位数", Kind::WholeRange, {}, 2, 10, "流水编号位数输入错误，请更正!", "流水编号位数必须大于2，请更正!"},
        {"使用指定打印模板打印送货单", Kind::FreeText},
        {"根据规格推导计算数量", Kind::YesNo},
        {"规格推导计算数量分隔符", Kind::Separator, {}, 0, 0, "根据规格推导计算数量时，必须输入数字间的分隔符号!"},
        {"规格推导计算数量后分母参数", Kind::NonZero, {}, 0, 0, "分母参数设置错误，必须输入数字!", nullptr, NumberLimits::Kind::Divisor},
        {"显示主界面LOGO", Kind::YesNo},
        {"记忆送货单中的备注", Kind::YesNo},
        {"查单界面数据展示方式", Kind::Choice, {"0", "1"}},
        {"inf文件的互联网路径", Kind::FreeText},
        {"自动记录产品资料到产品库中", Kind::YesNo},
        {"推导性数量的算法", Kind::Choice, {"0"}},
        {"起始单号", Kind::StartNumber, {}, 0, 0, "起始单号设置错误，必须输入数字!", "起始单号设置过大，请重新设置!"},
        {"默认打印机", Kind::FreeText},
        {"默认税率", Kind::Number, {}, 0, 0, "默认税率输入错误，请更正!", nullptr, NumberLimits::Kind::TaxRate},
        {"条码自动输入数量", Kind::Number, {}, 0, 0, "“条码开单自动输入数量”输入错误，请更正!", nullptr, NumberLimits::Kind::Quantity},
        {"软件使用次数", Kind::WholeRange, {}, 0, 999999999},
        {"未打印的颜色", Kind::Colour},
        {"已打印的颜色", Kind::Colour},
        {"已签回的颜色", Kind::Colour},
        {"已作废的颜色", Kind::Colour},
    };
    return all;
}

const Rule *findRule(const QString &name)
{
    for (const Rule &r : rules())
        if (name == QString::fromUtf8(r.name))
            return &r;
    return nullptr;
}

// A whole number written plainly (digits only, no sign, no separators).
bool wholeNumber(const QString &text, qint64 *value)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *value = text.toLongLong();
    return true;
}

// The serial digits that bound the start number: the current ones, or 3 when they are unusable.
int serialDigits(const QString &text)
{
    qint64 digits = 0;
    return wholeNumber(text, &digits) && digits >= 2 && digits <= 10 ? int(digits) : 3;
}

} // namespace

const QStringList &ParameterRules::precisionPatterns()
{
    static const QStringList all = {QStringLiteral("#0"),      QStringLiteral("#0.0"),      QStringLiteral("#0.00"),
                                    QStringLiteral("#0.000"),  QStringLiteral("#0.0000"),   QStringLiteral("#,##0"),
                                    QStringLiteral("#,##0.0"), QStringLiteral("#,##0.00"), QStringLiteral("#,##0.000"),
                                    QStringLiteral("#,##0.0000")};
    return all;
}

QString ParameterRules::refusal(const QString &name, const QString &input, const SystemParameters &current)
{
    const Rule *rule = findRule(name);
    if (!rule)
        return QStringLiteral("没有参数【%1】。").arg(name);
    const QString value = input.trimmed();
    const QString head = QStringLiteral("参数【%1】").arg(name);
    qint64 whole = 0;
    bool ok = false;
    switch (rule->kind) {
    case Kind::FreeText:
        if (const QString control = TextLimits::controlRefusal(name, value); !control.isEmpty())
            return control;
        return TextLimits::characters(value) <= TextLimits::kLine ? QString() : head + QStringLiteral("最多只能有 %1 个字符").arg(TextLimits::kLine);
    case Kind::Precision:
        return precisionPatterns().contains(value)
                   ? QString()
                   : head + QStringLiteral("只能是这些数字格式之一：") + precisionPatterns().join(QStringLiteral("、"));
    case Kind::YesNo:
        return value == QLatin1String("1") || value == QLatin1String("0") ? QString() : head + QStringLiteral("只能是 1（是）或 0（否）");
    case Kind::Choice:
        return rule->choices.contains(value) ? QString() : head + QStringLiteral("只能是以下之一：") + rule->choices.join(QStringLiteral("、"));
    case Kind::WholeRange:
        if (!wholeNumber(value, &whole)) {
            // A minus sign is a number all the same: it is too small, not mistyped.
            qint64 negative = 0;
            if (rule->outOfRange && value.startsWith(QLatin1Char('-')) && wholeNumber(value.mid(1), &negative))
                return QString::fromUtf8(rule->outOfRange);
            return rule->badInput ? QString::fromUtf8(rule->badInput) : head + QStringLiteral("必须是 %1 到 %2 之间的整数").arg(rule->low).arg(rule->high);
        }
        if (whole < rule->low && rule->outOfRange)
            return QString::fromUtf8(rule->outOfRange);
        if (whole < rule->low || whole > rule->high)
            return head + QStringLiteral("必须是 %1 到 %2 之间的整数").arg(rule->low).arg(rule->high);
        if (name == QStringLiteral("单据编号流水号位数")) {
            // The start number must still fit the serial part.
            qint64 start = 0;
            if (wholeNumber(current.value(QStringLiteral("起始单号")).trimmed(), &start) && QString::number(start).size() > whole && start != 0)
                return head + QStringLiteral("必须容得下起始单号 %1，至少 %2 位").arg(start).arg(QString::number(start).size());
        }
        return {};
    case Kind::Number: {
        if (value.isEmpty())
            return {};
        const double number = ReadNumber(value, &ok);
        return ok ? NumberLimits::refusal(rule->limit, name, number, value) : QString::fromUtf8(rule->badInput);
    }
    case Kind::NonZero: {
        const double number = ReadNumber(value, &ok);
        if (!ok)
            return QString::fromUtf8(rule->badInput);
        return number == 0 ? head + QStringLiteral("不能为 0（如 1 或 1000）") : NumberLimits::refusal(rule->limit, name, number, value);
    }
    case Kind::Colour:
        // Empty and "$FFFFFFFF" mean "no colour of its own", as the loader fills an empty one.
        return value.isEmpty() || value == QLatin1String("$FFFFFFFF") || ColourFromText(value).isValid()
                   ? QString()
                   : head + QStringLiteral("必须是颜色：颜色名称（如 clWhite、clMoneyGreen）或 $00BBGGRR 形式的数字（如 $00C8F0C8）");
    case Kind::Separator:
        if (value.isEmpty())
            return QString::fromUtf8(rule->badInput);
        return value.size() == 1 && !value.at(0).isDigit() && value != QLatin1String(".")
                   ? QString()
                   : head + QStringLiteral("必须是一个字符，不能是数字或小数点（如 *）");
    case Kind::Folder:
        return value.isEmpty() || QDir(value).exists() ? QString() : QString::fromUtf8(rule->badInput);
    case Kind::Date:
        return value.isEmpty() || QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid()
                   ? QString()
                   : head + QStringLiteral("必须为空或 yyyy-MM-dd 形式的日期");
    case Kind::StartNumber: {
        if (!wholeNumber(value, &whole))
            return QString::fromUtf8(rule->badInput);
        const int digits = serialDigits(current.value(QStringLiteral("单据编号流水号位数")));
        const QString largest(digits, QLatin1Char('9'));
        return whole == 0 || whole <= largest.toLongLong() ? QString() : QString::fromUtf8(rule->outOfRange);
    }
    }
    return {};
}
