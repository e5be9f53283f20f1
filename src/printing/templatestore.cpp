/*
 * Keeps print templates in the cq_doc_template table and mirrors them as files, in the cache under
 * the app folder or at paths the user picks. Content coming in from a file goes through readFile,
 * then checkContent, which parses it and shrinks its pictures before it is written to FContent.
 * Content going out is fetched by name into a file with FetchTemplate, which refreshCache,
 * copyTemplate and exportFile build on. Names are matched by trimming and upper-casing, and among
 * rows sharing a name the one with the lowest FItemID is used.
 */
#include "templatestore.h"

#include "core/textlimits.h"
#include "core/pictures.h"
#include "core/database.h"
#include "core/filesave.h"
#include "core/foldedname.h"
#include "core/databaseerror.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A link left in place of the file is removed itself, never followed.
void removeFile(const QString &path)
{
    const QFileInfo info(path);
    // A directory at the path is neither a link nor a file, so it is left in place.
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
}

// The template's pictures checked where they come in and scaled down to the size they print,
// once, here: a picture that cannot be read is refused naming it, rather than left out of
// every print without a word.
QString preparePictures(ReportTemplate &t, bool *changed)
{
    QString refusal;
    for (const auto &entry : t.sections()) {
        // The section pointers point into t, which the caller passes as non-const, so the cast
        // lets the pictures be replaced in place.
        auto &section = const_cast<ReportSection &>(*entry.second);
        for (ReportControl &c : section.controls) {
            if (c.imageData.isEmpty())
                continue;
            const QString what = QStringLiteral("%1 中的图片“%2”").arg(entry.first, c.name);
            // The first picture that cannot be read ends the whole check with its refusal, so the
            // caller stores nothing.
            const QImage image = Pictures::read(c.imageData, what, &refusal);
            if (image.isNull())
                return refusal;
            // The target size is that of the control's rectangle; changed stays true once any
            // picture was replaced.
            const QByteArray kept = Pictures::fitted(c.imageData, image, Pictures::printPixels(c.rect.size()));
            *changed = *changed || kept != c.imageData;
            c.imageData = kept;
        }
    }
    ReportBackground &b = t.background;
    if (!b.imageData.isEmpty()) {
        const QImage image = Pictures::read(b.imageData, QStringLiteral("背景图片"), &refusal);
        if (image.isNull())
            return refusal;
        // With a resolution, pixels divided by dpi give inches, times 25.4 give millimetres: 2480
        // px at 300 dpi is 210 mm. Without one, the picture spans the page.
        const QSizeF mm = b.dpi > 0 ? QSizeF(image.width() / b.dpi * 25.4, image.height() / b.dpi * 25.4)
                                    : QSizeF(t.page.width, t.page.height);
        double scale = 1;
        const QByteArray kept = Pictures::fitted(b.imageData, image, Pictures::printPixels(mm), &scale);
        if (kept != b.imageData) {
            // A picture placed at its own size keeps that size on paper.
            b.dpi *= scale;
            b.imageData = kept;
            *changed = true;
        }
    }
    return {};
}

} // namespace

// content is in and out: it is re-serialized only when a picture was replaced, so an untouched
// template keeps its bytes exactly. An empty result means the content is accepted.
QString TemplateStore::checkContent(QByteArray &content)
{
    QString error;
    std::optional<ReportTemplate> report = ReportTemplate::fromJson(content, &error);
    if (!report)
        return error;
    bool changed = false;
    if (const QString refusal = preparePictures(*report, &changed); !refusal.isEmpty())
        return refusal;
    if (changed)
        content = report->toJson();
    return {};
}

TemplateStore::TemplateStore(Database &db, const QString &appFolder)
    : m_db(db), m_appFolder(appFolder)
{
}

bool TemplateStore::isValidName(const QString &name)
{
    // The name becomes part of a file path in cachePath, so anything that could leave the template
    // folder is refused. Because ".." is matched as a substring, "a..b" is refused too.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0)) && name.trimmed() != QLatin1String(".");
}

QString TemplateStore::cachePath(const QString &name) const
{
    if (!isValidName(name))
        return {};
    // The app folder is joined without a separator, so it must already end with one.
    return m_appFolder + QStringLiteral("template/") + name + QStringLiteral(".grf");
}

bool TemplateStore::FetchTemplate(const QString &name, const QString &file, QString *reason)
{
    try {
        QSqlQuery q = m_db.exec(QStringLiteral("select FName, FContent from cq_doc_template where upper(FName)=? order by FItemID"),
                                {name.trimmed().toUpper()});
        // A missing row and an empty FContent both give false with reason untouched; exportFile
        // turns that into its no-file message.
        if (!q.next() || q.isNull(1))
            return false;
        const QByteArray content = q.value(1).toByteArray();
        // The query is finished before the file is written, so the result set is not held open
        // during the write.
        q.finish();
        // The template folder may not exist yet on a first fetch.
        QDir().mkpath(QFileInfo(file).absolutePath());
        return SaveFileContent(file, content, reason);
    } catch (const DatabaseError &) {
        // A database error is reported only as false, without a reason.
        return false;
    }
}

bool TemplateStore::StoreTemplate(const QString &name, const QString &file, QString *refusal)
{
    auto content = ReportTemplate::readFile(file, refusal);
    if (!content)
        return false;
    // What is stored is the checked content, with its pictures possibly shrunk, not the file's
    // original bytes.
    if (const QString why = checkContent(*content); !why.isEmpty()) {
        if (refusal)
            *refusal = why;
        return false;
    }
    try {
        QSqlQuery q = m_db.exec(QStringLiteral("select FItemID from cq_doc_template where upper(FName)=? order by FItemID"),
                                {name.trimmed().toUpper()});
        // An unknown name gives false with refusal left empty; importFile then falls back to its
        // generic message.
        if (!q.next())
            return false;
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        m_db.exec(QStringLiteral("update cq_doc_template set FContent=? where FItemID=?"), {*content, id});
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

QString TemplateStore::refreshCache(const QString &name)
{
    const QString path = cachePath(name.trimmed());
    if (path.isEmpty())
        return {};
    // The old file is removed first, so a failed fetch leaves no stale copy behind; the caller
    // gets an empty path.
    removeFile(path);
    return FetchTemplate(name, path) ? path : QString();
}

QList<TemplateRow> TemplateStore::list(int function)
{
    // A function of 0 lists the templates of every function.
    const Where where = function == 0 ? Where() : Where(QStringLiteral("FGongnengID=?"), {function});
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, FGongnengID, FFileName, FDescription from pntTemplate") + where.sql()
                                + QStringLiteral(" order by FGongnengID, FIndex, FItemID"),
                            where.values);
    QList<TemplateRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return rows;
}

std::optional<ReportTemplate> TemplateStore::load(const QString &name, QString *error)
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FContent from cq_doc_template where upper(FName)=? order by FItemID"),
                            {name.trimmed().toUpper()});
    // A row without content is reported as missing. Otherwise fromJson sets the error when the
    // content is not a template.
    if (!q.next() || q.isNull(0)) {
        if (error)
            *error = QStringLiteral("打印模板【%1】不存在！").arg(name);
        return std::nullopt;
    }
    return ReportTemplate::fromJson(q.value(0).toByteArray(), error);
}

QList<QPair<int, QString>> TemplateStore::functions()
{
    // Bill types marked hidden are not offered.
    QSqlQuery q = m_db.exec(QStringLiteral("select FTypeID, FName from cqStockBillType where FHide=0 order by FIndex, FTypeID"));
    QList<QPair<int, QString>> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

QString TemplateStore::saveRecord(TemplateRecord &record, const QString &file, bool fileRequired)
{
    if (!HasPermission(m_db, 0))
        return PermissionRefusal();
    record.name = record.name.trimmed();
    record.description = record.description.trimmed();
    // The empty check comes first, so a blank name gets its own message rather than the
    // invalid-name one.
    if (record.name.isEmpty())
        return QStringLiteral("必须输入【打印模板名称】！");
    if (!isValidName(record.name))
        return QStringLiteral("【打印模板名称】不能含有“/”、“\\”或“..”，请重新输入！");
    if (const QString refusal = HiddenNameCharacterRefusal(QStringLiteral("打印模板名称"), record.name); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = TextLimits::refusal(QStringLiteral("打印模板名称"), QStringLiteral("FName"), record.name); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = TextLimits::refusal(QStringLiteral("模板说明"), QStringLiteral("FDescription"), record.description); !refusal.isEmpty())
        return refusal;
    // The function must be non-zero and still exist as a bill type.
    if (record.function == 0
        || SelectValue(m_db, QStringLiteral("cqStockBillType"), QStringLiteral("FTypeID"), Where(QStringLiteral("FTypeID=?"), {record.function})).isEmpty())
        return QStringLiteral("必须选择【模板所属功能】！");
    if (fileRequired && file.trimmed().isEmpty())
        return QStringLiteral("必须输入【模板文件路径】！");
    std::optional<QByteArray> content;
    // Without a file the record's existing FContent is kept. With one, the file must read and pass
    // checkContent before anything is written.
    if (!file.isEmpty()) {
        content = ReportTemplate::readFile(file);
        if (!content)
            return QStringLiteral("必须选择正确的【模板文件路径】！");
        if (const QString refusal = checkContent(*content); !refusal.isEmpty())
            return refusal;
    }
    // Names are told apart as user names are: a look-alike of another template's name is taken.
    QSqlQuery names = m_db.exec(QStringLiteral("select FItemID, FName from cq_doc_template"));
    // Every row except the record itself is compared with SameName, so renaming a template to its
    // own name passes.
    while (names.next())
        if (names.value(0).toLongLong() != record.id && SameName(names.value(1).toString(), record.name))
            return QStringLiteral("【打印模板名称】已经使用，请重新输入！");
    names.finish();

    // The row and its content are written in one transaction, so a failed content update does not
    // leave a renamed or new row behind.
    m_db.transaction([&] {
        if (record.id == 0) {
            const QString index = NextNumber(m_db, QStringLiteral("cq_doc_template"), QStringLiteral("FIndex"));
            m_db.exec(QStringLiteral("insert into cq_doc_template(FName, FGongneng, FDescription, FDefault, FIndex) values(?,?,?,?,?)"),
                      {record.name, record.function, record.description, 0, index.toInt()});
            // The new id is looked up by the exact name just inserted, which the uniqueness check
            // above kept free.
            record.id = SelectValue(m_db, QStringLiteral("cq_doc_template"), QStringLiteral("FItemID"),
                                    Where(QStringLiteral("FName=?"), {record.name})).toLongLong();
        } else {
            m_db.exec(QStringLiteral("update cq_doc_template set FName=?, FGongneng=?, FDescription=? where FItemID=?"),
                      {record.name, record.function, record.description, record.id});
        }
        if (content)
            m_db.exec(QStringLiteral("update cq_doc_template set FContent=? where FItemID=?"), {*content, record.id});
    });
    // The cache file follows the (possibly new) name; an old name's file stays.
    refreshCache(record.name);
    return {};
}

void TemplateStore::deleteTemplate(qint64 id)
{
    m_db.exec(QStringLiteral("delete from cq_doc_template where FItemID=?"), {id});
}

QString TemplateStore::copyTemplate(const QString &name, const QString &newName)
{
    // Description, function and content are copied; only the name is new.
    QSqlQuery q = m_db.exec(QStringLiteral("select FGongneng, FDescription, FContent from cq_doc_template where upper(FName)=? order by FItemID"),
                            {name.trimmed().toUpper()});
    if (!q.next())
        return QStringLiteral("打印模板【%1】不存在！").arg(name);
    TemplateRecord copy;
    copy.name = newName;
    copy.function = q.value(0).toInt();
    copy.description = q.value(1).toString();
    const QVariant content = q.value(2);
    q.finish();
    QString refusal;
    m_db.transaction([&] {
        // saveRecord is given no file, so its own cache refresh runs before the content update
        // below and finds no content.
        refusal = saveRecord(copy);
        if (refusal.isEmpty() && !content.isNull())
            m_db.exec(QStringLiteral("update cq_doc_template set FContent=? where FItemID=?"), {content.toByteArray(), copy.id});
    });
    if (refusal.isEmpty())
        refreshCache(copy.name);
    return refusal;
}

QString TemplateStore::importFile(const QString &name, const QString &file)
{
    // The name is checked first so that an unknown template gets its own message, not a load
    // failure.
    if (SelectValue(m_db, QStringLiteral("cq_doc_template"), QStringLiteral("FItemID"),
                    Where(QStringLiteral("upper(FName)=?"), {name.trimmed().toUpper()})).isEmpty())
        return QStringLiteral("打印模板【%1】不存在！").arg(name);
    QString refusal;
    if (!StoreTemplate(name, file, &refusal))
        return refusal.isEmpty() ? QStringLiteral("加载模板失败：%1").arg(file) : refusal;
    return {};
}

QString TemplateStore::exportFile(const QString &name, const QString &file)
{
    if (SelectValue(m_db, QStringLiteral("cq_doc_template"), QStringLiteral("FItemID"),
                    Where(QStringLiteral("upper(FName)=?"), {name.trimmed().toUpper()})).isEmpty())
        return QStringLiteral("打印模板【%1】不存在！").arg(name);
    QString reason;
    if (!FetchTemplate(name, file, &reason)) {
        // An empty reason means FetchTemplate found no content; a reason means the file could not
        // be written.
        if (reason.isEmpty())
            return QStringLiteral("打印模板【%1】没有模板文件。").arg(name);
        return QStringLiteral("无法写入文件：%1\n%2").arg(QDir::toNativeSeparators(file), reason);
    }
    return {};
}
