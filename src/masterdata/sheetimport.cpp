#include "masterdata/sheetimport.h"

#include "core/database.h"
#include "core/numberformat.h"
#include "core/schema.h"
#include "core/textlimits.h"
#include "spreadsheet/spreadsheetreader.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <QSet>

#include <algorithm>

namespace {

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

QList<QStringList> SheetImport::dataRows(const QList<QStringList> &sheetRows) const
{
    QList<QStringList> rows;
    for (qsizetype r = 1; r < sheetRows.size(); ++r) {
        QStringList row;
        for (const QString &text : sheetRows.at(r))
            row.append(text.trimmed());
        rows.append(row);
    }
    // The template's second row marks the required columns; it holds no data.
    if (!rows.isEmpty()) {
        const QStringList &first = rows.first();
        const bool marks = first.contains(requiredMark())
                           && std::all_of(first.begin(), first.end(),
                                          [](const QString &text) { return text.isEmpty() || text == requiredMark(); });
        if (marks)
            rows.removeFirst();
    }
    return rows;
}

bool SheetImport::readFile(const QString &path, int sheetIndex, QList<QStringList> *rows, QString *error) const
{
    const std::unique_ptr<SpreadsheetReader> reader = SpreadsheetReader::open(path, error);
    if (!reader)
        return false;
    const QList<QStringList> sheet = reader->readSheet(sheetIndex, error);
    if (!error->isEmpty())
        return false;
    *rows = dataRows(sheet);
    return true;
}

SheetImport::Check SheetImport::check(Database &db, const QList<QStringList> &rows) const
{
    Check result;
    if (rows.isEmpty()) {
        result.message = QStringLiteral("表格中没有可导入的数据。");
        return result;
    }
    QSet<QString> existing;
    for (const QString &key : existingKeys(db))
        existing.insert(key.toUpper());
    QSet<QString> seen;
    bool rowFailed = false;
    QString numberDetail;
    QString lengthDetail;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const QString key = rowKey(row).toUpper();
        if (key.isEmpty()) {
            result.problems.append({r, -1, ImportProblem::Incomplete});
            rowFailed = true;
        } else if (existing.contains(key) || (!sheetMayRepeatKeys() && seen.contains(key))) {
            result.problems.append({r, -1, ImportProblem::Duplicate});
            rowFailed = true;
        }
        seen.insert(key);
        for (int c = 0; c < m_columns.size(); ++c) {
            const QString text = cell(row, c);
            if (m_columns.at(c).kind == ImportColumn::Text) {
                const QString refusal = TextLimits::refusal(m_columns.at(c).caption, m_columns.at(c).field, text);
                if (!refusal.isEmpty()) {
                    result.problems.append({r, c, ImportProblem::TooLong});
                    if (lengthDetail.isEmpty())
                        lengthDetail = QStringLiteral("第%1行").arg(r + 1) + refusal;
                }
                continue;
            }
            bool ok = true;
            if (m_columns.at(c).kind != ImportColumn::Text && !text.isEmpty())
                ReadNumber(text, &ok);
            if (ok)
                continue;
            result.problems.append({r, c, ImportProblem::NotANumber});
            if (numberDetail.isEmpty())
                numberDetail = QStringLiteral("第%1行【%2】不是数字：%3").arg(r + 1).arg(m_columns.at(c).caption, text);
        }
    }
    QStringList messages;
    if (rowFailed)
        messages.append(duplicateMessage());
    if (!numberDetail.isEmpty())
        messages.append(QStringLiteral("导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\r注意：红字颜色标示的行和列可能存在问题。")
                        + QLatin1Char('\r') + numberDetail);
    if (!lengthDetail.isEmpty())
        messages.append(lengthDetail);
    result.message = messages.join(QLatin1Char('\r'));
    return result;
}

SheetImport::Result SheetImport::import(Database &db, qint64 classId, const QString &className, const QList<QStringList> &rows,
                                        const Progress &progress) const
{
    Result result;
    // The check runs inside the transaction so that no other writer adds a duplicate between
    // the check and the inserts.
    db.transaction([&] {
        if (!classExists(db, classId)) {
            result.check.message = QStringLiteral("分类【%1】已不存在，请重新选择分类。").arg(className);
            return;
        }
        result.check = check(db, rows);
        if (result.check.passed())
            insertRows(db, classId, rows, progress);
    });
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
    for (const ImportColumn &column : m_columns)
        fields.append(Schema::checkedColumn(m_table, column.field));
    for (const QString &field : extraFields)
        fields.append(Schema::checkedColumn(m_table, field));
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
            value = text.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(ReadNumber(text));
            break;
        case ImportColumn::Stock:
            value = text.isEmpty() ? -1.0 : ReadNumber(text);
            break;
        case ImportColumn::Quantity:
            value = text.isEmpty() ? 0.0 : ReadNumber(text);
            break;
        }
        insert.bindValue(position++, value);
    }
    for (const QVariant &value : extraValues)
        insert.bindValue(position++, value);
    db.execPrepared(insert);
}
