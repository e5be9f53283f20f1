/*
 * Carries out the fixed-layout spreadsheet import shared by the subclasses: exporting the
 * template, reading a sheet into trimmed data rows, checking them and inserting them. Rows come
 * from readFile or dataRows together with their sheet row numbers. check turns them into problems
 * and a message. import repeats check inside one transaction and only on a pass calls rowExtras
 * once, then inserts each row with one prepared statement. The layout's column order fixes how
 * cells are read, checked and bound, and the subclass's extra fields follow after them.
 */
#include "masterdata/sheetimport.h"

#include "core/database.h"
#include "core/numberformat.h"
#include "core/numberlimits.h"
#include "core/schema.h"
#include "core/textlimits.h"
#include "spreadsheet/spreadsheetreader.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <QHash>

#include <algorithm>

namespace {

// requiredRow writes this mark into the template and dataRows recognises it again, so both rely on
// this same text.
QString requiredMark()
{
    return QStringLiteral("必录项");
}

} // namespace

SheetImport::SheetImport(const QString &table, const QString &templateSheetName, const QList<ImportColumn> &columns)
    : m_table(table), m_templateSheetName(templateSheetName), m_columns(columns)
{
}

QStringList SheetImport::captions() const
{
    QStringList captions;
    for (const ImportColumn &column : m_columns)
        captions.append(column.caption);
    return captions;
}

QStringList SheetImport::requiredRow() const
{
    QStringList row;
    for (const ImportColumn &column : m_columns)
        row.append(column.required ? requiredMark() : QString());
    return row;
}

bool SheetImport::exportTemplate(const QString &path, QString *error) const
{
    const std::unique_ptr<SpreadsheetWriter> writer = SpreadsheetWriter::create(path, error);
    if (!writer)
        return false;
    SheetData sheet;
    sheet.name = m_templateSheetName;
    sheet.rows = {captions(), requiredRow()};
    sheet.headerRows = 2;
    return writer->write(path, sheet, error);
}

QList<QStringList> SheetImport::dataRows(const QList<QStringList> &sheetRows, QList<int> *rowNumbers) const
{
    QList<QStringList> rows;
    QList<int> numbers;
    // Starting at 1 drops the caption row. r + 1 below turns the list index into the sheet's row
    // number from 1, so sheetRows[1] is row 2.
    for (qsizetype r = 1; r < sheetRows.size(); ++r) {
        QStringList row;
        bool blank = true;
        for (const QString &text : sheetRows.at(r)) {
            row.append(text.trimmed());
            blank = blank && row.last().isEmpty();
        }
        // Rows a sheet keeps for their looks (spaces, formats) hold no record.
        if (blank)
            continue;
        rows.append(row);
        numbers.append(int(r + 1));
    }
    // The template's second row marks the required columns; it holds no data.
    if (!rows.isEmpty()) {
        // Only the first kept row is tested, so the marks row is dropped even when blank rows
        // stood before it. A data row is dropped only if every non-empty cell is the mark.
        const QStringList &first = rows.first();
        const bool marks = first.contains(requiredMark())
                           && std::all_of(first.begin(), first.end(),
                                          [](const QString &text) { return text.isEmpty() || text == requiredMark(); });
        if (marks) {
            rows.removeFirst();
            numbers.removeFirst();
        }
    }
    if (rowNumbers)
        *rowNumbers = numbers;
    return rows;
}

bool SheetImport::readFile(const QString &path, int sheetIndex, QList<QStringList> *rows, QString *error, QList<int> *rowNumbers) const
{
    const std::unique_ptr<SpreadsheetReader> reader = SpreadsheetReader::open(path, error);
    if (!reader)
        return false;
    const QList<QStringList> sheet = reader->readSheet(sheetIndex, error);
    // Success is judged by the message alone, so error should arrive empty.
    if (!error->isEmpty())
        return false;
    *rows = dataRows(sheet, rowNumbers);
    return true;
}

QString SheetImport::unfitSheetMessage()
{
    return QStringLiteral("导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\n注意：红字颜色标示的行和列可能存在问题。");
}

SheetImport::Check SheetImport::check(Database &db, const QList<QStringList> &rows, const QList<int> &rowNumbers) const
{
    Check result;
    if (rows.isEmpty()) {
        result.message = QStringLiteral("表格中没有可导入的数据。");
        return result;
    }
    // Names row r by its sheet number. If rowNumbers is shorter, for example empty, row 0 is
    // called row 1.
    const auto rowName = [&rowNumbers](int r) { return QStringLiteral("第%1行").arg(r < rowNumbers.size() ? rowNumbers.at(r) : r + 1); };
    const std::function<bool(const QStringList &)> exists = existingTest(db);
    QHash<QString, int> firstRowOfKey;
    bool rowFailed = false;
    bool numberFailed = false;
    QStringList details;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // Upper-casing makes keys that differ only in letter case count as the same.
        const QString key = rowKey(row).toUpper();
        // Holds the earliest row with this key. For a new key it is r itself, so first != r means
        // a repeat.
        const int first = firstRowOfKey.value(key, r);
        QString wrong;  // what is wrong with the row as a whole
        ImportProblem::Kind kind = ImportProblem::Duplicate;
        // An empty key takes precedence over the other tests, so such a row is neither looked up
        // nor compared.
        if (key.isEmpty()) {
            kind = incompleteKind();
            wrong = rowName(r) + QStringLiteral("：") + incompleteText();
        } else if (exists(row)) {
            wrong = QStringLiteral("%1【%2】已经存在。").arg(rowName(r), rowTitle(row));
        } else if (!sheetMayRepeatKeys() && first != r) {
            wrong = QStringLiteral("%1【%2】与%3重复。").arg(rowName(r), rowTitle(row), rowName(first));
        }
        if (!wrong.isEmpty()) {
            result.problems.append({r, -1, kind});
            details.append(wrong);
            rowFailed = true;
        }
        // Inserting first again keeps the earliest row, so a third repeat still names the first
        // one.
        firstRowOfKey.insert(key, first);
        for (int c = 0; c < m_columns.size(); ++c) {
            const QString text = cell(row, c);
            if (m_columns.at(c).kind == ImportColumn::Text) {
                const QString refusal = TextLimits::refusal(m_columns.at(c).caption, m_columns.at(c).field, text);
                if (!refusal.isEmpty()) {
                    result.problems.append({r, c, ImportProblem::TooLong});
                    details.append(rowName(r) + refusal);
                }
                // Text columns are checked only for length, never as numbers.
                continue;
            }
            bool ok = true;
            // Stock and package counts take a default for text; other numbers must be numbers.
            const double number = text.isEmpty() ? 0.0 : ReadNumber(text, &ok);
            // A Stock or Quantity cell that is not a number is let through, and insertRow stores
            // it as -1 or 0. Only Number columns report "not a number". A number outside its
            // limits is reported too, under the NotANumber kind.
            if (ok || m_columns.at(c).kind != ImportColumn::Number) {
                const QString refusal = ok ? NumberLimits::refusal(NumberLimits::kindOf(m_columns.at(c).field), m_columns.at(c).caption, number, text)
                                           : QString();
                if (refusal.isEmpty())
                    continue;
                details.append(rowName(r) + refusal);
            } else {
                details.append(QStringLiteral("%1【%2】不是数字：%3").arg(rowName(r), m_columns.at(c).caption, text));
            }
            result.problems.append({r, c, ImportProblem::NotANumber});
            numberFailed = true;
        }
    }
    QStringList lines;
    if (rowFailed)
        lines.append(duplicateMessage());
    if (numberFailed)
        lines.append(unfitSheetMessage());
    constexpr int kShownDetails = 10;
    // With 13 details, the first 10 are kept and one more line counts the other 3.
    if (details.size() > kShownDetails) {
        const qsizetype more = details.size() - kShownDetails;
        details.resize(kShownDetails);
        details.append(QStringLiteral("……另有%1处问题。").arg(more));
    }
    lines += details;
    // Line breaks, not carriage returns: a terminal shows every line.
    result.message = lines.join(QLatin1Char('\n'));
    return result;
}

SheetImport::Result SheetImport::import(Database &db, qint64 classId, const QString &className, const QList<QStringList> &rows,
                                        const Progress &progress, const QList<int> &rowNumbers) const
{
    Result result;
    // The check runs inside the transaction so that no other writer adds a duplicate between
    // the check and the inserts.
    db.transaction([&] {
        if (!classExists(db, classId)) {
            result.check.message = QStringLiteral("分类【%1】已不存在，请重新选择分类。").arg(className);
            return;
        }
        result.check = check(db, rows, rowNumbers);
        // Nothing is inserted when any problem was found, so the rows go in all or none.
        if (result.check.passed())
            insertRows(db, classId, rows, progress);
    });
    // A missing class leaves check.message set, so that case also counts as not passed and
    // imported stays 0.
    if (result.check.passed()) {
        result.imported = int(rows.size());
        result.message = successMessage(className, result.imported);
    } else {
        result.message = result.check.message;
    }
    return result;
}

void SheetImport::insertRows(Database &db, qint64 classId, const QList<QStringList> &rows, const Progress &progress) const
{
    // Called once, so the subclass's counters run on across all rows of this import.
    const RowExtras extras = rowExtras(db, classId);
    QSqlQuery insert = prepareInsert(db, extras.fields);
    const int total = int(rows.size());
    for (int r = 0; r < total; ++r) {
        insertRow(db, insert, rows.at(r), extras.values(rows.at(r)));
        if (progress)
            progress(r + 1, total);
    }
}

QSqlQuery SheetImport::prepareInsert(Database &db, const QStringList &extraFields) const
{
    QStringList fields;
    // The field order here is the binding order insertRow uses: layout columns first, then the
    // extras in extraFields order.
    for (const ImportColumn &column : m_columns)
        fields.append(Schema::checkedColumn(m_table, column.field));
    for (const QString &field : extraFields)
        fields.append(Schema::checkedColumn(m_table, field));
    // One placeholder per field; for example, 37 layout and 5 extra columns give 42.
    QStringList marks(fields.size(), QStringLiteral("?"));
    return db.prepare(QStringLiteral("insert into %1(%2) values(%3)")
                          .arg(Schema::checkedTable(m_table), fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
}

void SheetImport::insertRow(Database &db, QSqlQuery &insert, const QStringList &row, const QVariantList &extraValues) const
{
    int position = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString text = cell(row, c);
        QVariant value;
        switch (m_columns.at(c).kind) {
        case ImportColumn::Text:
            value = text;
            break;
        case ImportColumn::Number:
            // An empty Number cell is bound as a typed NULL double rather than 0. A non-empty cell
            // was already accepted by check, so no ok flag is read.
            value = text.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(ReadNumber(text));
            break;
        case ImportColumn::Stock:
        case ImportColumn::Quantity: {
            bool ok = false;
            const double number = ReadNumber(text, &ok);
            // check lets non-numeric Stock and Quantity text through, and here it is replaced
            // rather than refused.
            value = ok ? number : m_columns.at(c).kind == ImportColumn::Stock ? -1.0 : 0.0;
            break;
        }
        }
        insert.bindValue(position++, value);
    }
    // Extra values must come in the order of RowExtras::fields to land on the right placeholders.
    for (const QVariant &value : extraValues)
        insert.bindValue(position++, value);
    db.execPrepared(insert);
}
