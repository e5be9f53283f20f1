// vordex-cli check: the number cells an older program or a hand edit left as text.
#include "clirefusal.h"
#include "commandline.h"

#include "core/database.h"
#include "core/numberformat.h"
#include "core/queryhelpers.h"
#include "core/storednumbers.h"

int CommandLine::check(const QStringList &args)
{
    if (!args.isEmpty())
        return usage(2);
    const bool fix = m_args.has(QStringLiteral("--fix"));
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    StoredNumbers numbers(db);
    if (fix) {
        const int written = numbers.normalise();
        LogOperation(db, QStringLiteral("数据检查"), QStringLiteral("修正数字"), QString::number(written));
        m_out << QStringLiteral("已将 %1 处文字改为数字。").arg(written) << '\n';
    }
    // One line per cell: table, row, column, the stored text and what it reads as.
    int unreadable = 0;
    int readable = 0;
    for (const TextNumberCell &cell : numbers.textCells()) {
        m_out << cell.table << '\t' << cell.record << '\t' << cell.column << '\t' << cell.text << '\t';
        if (cell.value) {
            ++readable;
            m_out << QStringLiteral("可读作 %1（check --fix 改为数字）").arg(NumberFormat(QStringLiteral("#0.##########"), *cell.value)) << '\n';
        } else {
            ++unreadable;
            m_out << QStringLiteral("不是数字，请在单据或资料中更正") << '\n';
        }
    }
    if (readable + unreadable == 0) {
        m_out << QStringLiteral("数字列中没有文字。") << '\n';
        return 0;
    }
    m_err << QStringLiteral("数字列中有 %1 处不是数字、%2 处文字形式的数字。").arg(unreadable).arg(readable) << '\n';
    return 1;
}
