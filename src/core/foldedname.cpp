#include "foldedname.h"

QString FoldedName(const QString &name)
{
    QString folded = name.normalized(QString::NormalizationForm_KC);
    // Before case folding, which would turn İ into i and a combining dot.
    for (QChar &c : folded)
        if (c.unicode() == 0x0131 || c.unicode() == 0x0130)
            c = QLatin1Char('i');
    // Through the upper case first: Qt's case folding is the simple one and would keep ß apart
    // from ss. Folding can leave text out of the normal form; normalise once more.
    return folded.toUpper().toCaseFolded().normalized(QString::NormalizationForm_KC).simplified();
}

int HiddenNameCharacter(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, name[i + 1]);
            ++i;
            if (QChar::category(code) == QChar::Other_Format)
                return int(code);
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return c.unicode();
        default:
            break;
        }
    }
    return -1;
}

QString HiddenNameCharacterRefusal(const QString &caption, const QString &name)
{
    const int c = HiddenNameCharacter(name);
    if (c < 0)
        return {};
    return QStringLiteral("【%1】不能含有制表符、换行或看不见的字符（U+%2），请重新输入！")
        .arg(caption)
        .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}
