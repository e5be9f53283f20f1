/*
 * Reads a bill written in JSON into a `BillDocument` the way the editor would build it. The bytes
 * are checked for size, turned into UTF-8, parsed and checked for repeated keys. The root, header
 * and line members are then checked against the known fields. A stored bill is loaded and passes
 * the view, version and edit checks, while a new bill gets today's date, the current user as maker
 * and a fresh number. Header values apply after the customer's fill, and each line cell is
 * confirmed through `LineCalculator` in grid column order. Every refusal is thrown as `Refused`
 * inside `read` and returned as its message; an empty result means accepted.
 */
#include "billjson.h"

#include "billdocument.h"
#include "billnumbering.h"
#include "billstore.h"
#include "customerfill.h"
#include "linecalculator.h"
#include "core/database.h"
#include "core/datetext.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace {

// The header values a bill carries, by their column names.
const char *const kHeaderKeys[] = {
    "fbillno", "fzbbillno", "fdate", "fcs", "fcsbianma", "fcsaddress", "fcsphone", "fcsfax", "fcslinker", "fcslinkerphone",
    "forderno", "fcontractno", "finvoiceno", "fpaystyle", "fyewuyuan", "fsiji", "fchepai", "faddress", "fmemo", "fmemo2",
    "fmemo3", "fmemo4", "fmemo5", "fzhidan", "fzhidantime", "fdayin", "fdayintime", "fbillstatus"};

// Kept by the program: the number, the status and when and by whom the bill was made and printed.
const QSet<QString> kProgramKeys = {QStringLiteral("fbillno"), QStringLiteral("fbillstatus"), QStringLiteral("fzhidan"),
                                    QStringLiteral("fzhidantime"), QStringLiteral("fdayin"), QStringLiteral("fdayintime")};

// Carries a refusal message out of any depth of the reading. It is caught only in `read`.
struct Refused
{
    QString message;
};

// Names a JSON value's kind in English for the refusal messages.
QString kindOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Double: return QStringLiteral("a number");
    default: return QStringLiteral("nothing");
    }
}

// A text or a number, as a clerk would type it; anything else is refused naming where it stood.
QString cellText(const QJsonValue &v, const QString &where)
{
    if (v.isString())
        return v.toString();
    // Numbers keep up to 15 significant digits, so 2.5 gives "2.5" and 1e20 gives "1e+20".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    throw Refused{QStringLiteral("%1 must be a text or a number, not %2").arg(where, kindOf(v))};
}

// The object's members by lower-case key; two keys that differ only in letter case are refused.
QHash<QString, QJsonValue> members(const QJsonObject &object, const QString &where)
{
    QHash<QString, QJsonValue> byKey;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Keys are folded to lower case, so "FCS" and "fcs" in one object collide and are refused.
        const QString key = it.key().toLower();
        if (byKey.contains(key))
            throw Refused{QStringLiteral("%1 names the field %2 twice").arg(where, key)};
        byKey.insert(key, it.value());
    }
    return byKey;
}

// The bill's text as UTF-8: a byte order mark of UTF-8 is dropped and UTF-16 with one is
// converted (as editors on Windows save); UTF-16 without one is refused saying so.
QByteArray utf8Text(const QByteArray &json)
{
    if (json.startsWith("\xEF\xBB\xBF"))
        return json.mid(3);
    const bool little = json.startsWith("\xFF\xFE"), big = json.startsWith("\xFE\xFF");
    if (little || big) {
        const auto encoding = little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        // The two bytes of the UTF-16 byte order mark are skipped before decoding.
        const QString text = decoder.decode(QByteArrayView(json).sliced(2));
        // A lone surrogate stays in the text, an odd last byte is dropped: either was no UTF-16.
        QStringEncoder encoder(encoding);
        // Encoding the decoded text again must give back exactly the input bytes. An odd final
        // byte or a lone surrogate makes them differ, and the file is refused.
        if (decoder.hasError() || !QStringView(text).isValidUtf16() || QByteArray(encoder.encode(text)) != QByteArrayView(json).sliced(2))
            throw Refused{QStringLiteral("not a bill in JSON: the file is UTF-16 text with bytes that are no UTF-16; save it as UTF-8")};
        return text.toUtf8();
    }
    // JSON that begins with ASCII, saved as UTF-16, has a zero in one of its first two bytes.
    // UTF-8 text never has one there.
    if (json.size() >= 2 && (json[0] == '\0' || json[1] == '\0'))
        throw Refused{QStringLiteral("not a bill in JSON: the file looks like UTF-16 text without a byte order mark; save it as UTF-8")};
    return json;
}

// A key written twice in one object, which QJsonDocument reads as its last value alone; empty
// when there is none. The text is valid JSON (parsed before).
QString repeatedKey(const QByteArray &json)
{
    // One level per open object or array. `expectsKey` is true at the start of an object and after
    // each comma in it, so the next string at that level is a key.
    struct Level
    {
        bool object;
        bool expectsKey;
        QSet<QString> keys;
    };
    QList<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            levels.append({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!levels.isEmpty())
                levels.removeLast();
        } else if (c == ',') {
            if (!levels.isEmpty() && levels.last().object)
                levels.last().expectsKey = true;
        } else if (c == '"') {
            const qsizetype start = i;
            bool escaped = false;
            // The scan runs to the closing quote. A backslash skips the character after it and
            // marks the key as escaped.
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                if (json[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            }
            // Strings in arrays, and strings in value position, are not keys.
            if (levels.isEmpty() || !levels.last().expectsKey)
                continue;
            levels.last().expectsKey = false;
            const QByteArray quoted = json.mid(start, i - start + 1);
            const QString key = escaped ? QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString()
                                        : QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
            // Keys are compared exactly here. The case-folded clash is left to `members`.
            if (levels.last().keys.contains(key))
                return key;
            levels.last().keys.insert(key);
        }
    }
    return {};
}

qint64 interIdOf(const QJsonValue &v)
{
    bool ok = false;
    qint64 id = -1;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Only non-negative whole numbers below 9e15 are accepted, which doubles hold exactly. 12
        // passes; 12.5 and -1 are refused.
        ok = d >= 0 && d < 9e15 && d == std::floor(d);
        if (ok)
            id = static_cast<qint64>(d);
    } else if (v.isString()) {
        // A text ID is trimmed, so " 42 " gives 42.
        id = v.toString().trimmed().toLongLong(&ok);
        ok = ok && id >= 0;
    }
    if (!ok)
        throw Refused{QStringLiteral("interid must be a bill's internal ID (a whole number)")};
    return id;
}

} // namespace

BillJson::BillJson(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

QStringList BillJson::headerKeys()
{
    QStringList keys;
    for (const char *k : kHeaderKeys)
        keys.append(QString::fromLatin1(k));
    return keys;
}

QString BillJson::read(const QByteArray &json, BillDocument &bill)
{
    try {
        // The size is checked before any decoding or parsing.
        if (json.size() > MaxBytes)
            throw Refused{QStringLiteral("not a bill: a bill in JSON is at most %1 MB").arg(MaxBytes / (1024 * 1024))};
        const QByteArray text = utf8Text(json);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError)
            throw Refused{QStringLiteral("not a bill in JSON: %1 at character %2").arg(error.errorString()).arg(error.offset)};
        // The parse above guarantees valid JSON, which the key scan relies on.
        if (const QString key = repeatedKey(text); !key.isNull())
            throw Refused{QStringLiteral("not a bill: one object names the field %1 twice").arg(key)};
        if (!doc.isObject())
            throw Refused{QStringLiteral("not a bill: a bill is one JSON object with header and lines")};
        const QHash<QString, QJsonValue> root = members(doc.object(), QStringLiteral("the bill"));
        // The root may hold only `interid`, `header`, `lines` and `version`, compared in lower
        // case.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != QLatin1String("interid") && it.key() != QLatin1String("header") && it.key() != QLatin1String("lines")
                && it.key() != QLatin1String("version"))
                throw Refused{QStringLiteral("unknown field of the bill: %1 (a bill has interid, version, header and lines)").arg(it.key())};

        BillStore store(m_db, m_params);
        // Without `interid`, or with `interid` 0, the JSON describes a new bill.
        const qint64 interId = root.contains(QStringLiteral("interid")) ? interIdOf(root.value(QStringLiteral("interid"))) : 0;
        if (interId > 0) {
            const QString id = QString::number(interId);
            // Loading fills the document, including the version that the check below compares
            // against.
            if (!store.LoadBill(bill, id))
                throw Refused{QStringLiteral("no bill with the internal ID %1").arg(id)};
            if (const QString refusal = store.viewRefusal(id); !refusal.isEmpty())
                throw Refused{refusal};
            // The version the script read the bill at (bill show): a save since then is not overwritten.
            if (root.contains(QStringLiteral("version"))) {
                const QJsonValue version = root.value(QStringLiteral("version"));
                if (!version.isString())
                    throw Refused{QStringLiteral("version must be the text bill show gave, not %1").arg(kindOf(version))};
                if (version.toString() != bill.version())
                    throw Refused{QStringLiteral("单据已被修改：本单在读出之后又被保存过，请重新读出后再修改。")};
            }
            // The rules of opening a stored bill for changes in the editor.
            const QString refusal = store.editRefusal(id);
            if (!refusal.isEmpty())
                throw Refused{refusal};
        } else {
            // A new bill has no stored version to compare. Its date and maker are set here, before
            // the header, so the JSON may override both.
            if (root.contains(QStringLiteral("version")))
                throw Refused{QStringLiteral("version belongs to a stored bill (with its interid)")};
            bill.setHeader(QStringLiteral("fdate"), DateText(QDate::currentDate()));
            bill.setHeader(QStringLiteral("fzhidan"), m_db.currentUser().name);
        }

        // A missing header reads as an empty object, so no header field changes.
        const QJsonValue headerValue = root.value(QStringLiteral("header"), QJsonValue(QJsonValue::Undefined));
        if (!headerValue.isUndefined() && !headerValue.isObject())
            throw Refused{QStringLiteral("header must be an object of header fields, not %1").arg(kindOf(headerValue))};
        const QHash<QString, QJsonValue> header = members(headerValue.toObject(), QStringLiteral("the header"));
        QHash<QString, QString> texts;
        const QStringList known = headerKeys();
        for (auto it = header.begin(); it != header.end(); ++it) {
            if (!known.contains(it.key()))
                throw Refused{QStringLiteral("unknown header field: %1").arg(it.key())};
            const QString text = cellText(it.value(), QStringLiteral("header field %1").arg(it.key()));
            // A field kept by the program may appear only with the value the bill already has, so
            // repeating what `bill show` gave passes.
            if (kProgramKeys.contains(it.key()) && text != bill.header(it.key()))
                throw Refused{QStringLiteral("header field %1 is kept by the program and cannot be changed here").arg(it.key())};
            texts.insert(it.key(), text);
        }

        // Naming the customer is leaving the customer field: its fill comes first, typed fields win.
        std::optional<QString> customerCode;
        if (texts.contains(QStringLiteral("fcs"))) {
            // The customer's fill values are set first; the typed header texts in the next loop
            // overwrite any of them.
            const CustomerFillResult fill = CustomerFill(m_db, m_params).fill(texts.value(QStringLiteral("fcs")));
            for (const auto &[key, value] : fill.headerValues())
                bill.setHeader(key, value);
            customerCode = fill.customerCode;
        }
        for (auto it = texts.begin(); it != texts.end(); ++it)
            bill.setHeader(it.key(), it.value());
        if (!bill.isSaved())
            bill.setHeader(QStringLiteral("fbillno"), BillNumbering(m_db, m_params).NextBillNumber(103, customerCode.value_or(QString())));

        const QJsonValue linesValue = root.value(QStringLiteral("lines"), QJsonValue(QJsonValue::Undefined));
        // Without `lines`, the bill keeps the lines it already holds.
        if (linesValue.isUndefined())
            return {};
        if (!linesValue.isArray())
            throw Refused{QStringLiteral("lines must be an array of lines, not %1").arg(kindOf(linesValue))};
        const QJsonArray lines = linesValue.toArray();
        if (lines.size() > BillDocument::MaxLines)
            throw Refused{BillDocument::tooManyLinesText()};
        // Old lines are cleared first. An empty array still leaves one blank line.
        bill.setRowCount(0);
        bill.setRowCount(std::max<int>(1, lines.size()));
        LineCalculator calc(m_db, m_params);
        for (int r = 0; r < lines.size(); ++r) {
            const QString where = QStringLiteral("line %1").arg(r + 1);
            if (!lines[r].isObject())
                throw Refused{QStringLiteral("%1 must be an object of line fields, not %2").arg(where, kindOf(lines[r]))};
            const QHash<QString, QJsonValue> line = members(lines[r].toObject(), where);
            // Every field of the line is checked before any cell of it is confirmed.
            for (auto it = line.begin(); it != line.end(); ++it)
                if (!bill.hasField(it.key()))
                    throw Refused{QStringLiteral("unknown line field: %1").arg(it.key())};
            // Cells are confirmed in the grid's column order, as a clerk types them.
            for (const TCols &c : bill.columns()) {
                // Column names are lower-cased to match the folded member keys.
                const auto cell = line.constFind(c.ffieldname.toLower());
                if (cell == line.constEnd())
                    continue;
                // Each cell goes through the same validation as the grid, which may fill other
                // cells of the line. That is why the column order matters.
                const CellOutcome outcome = calc.advgridCellValidate(bill, r, c.ffieldname, cellText(*cell, QStringLiteral("%1, field %2").arg(where, cell.key())));
                if (outcome.refused)
                    throw Refused{QStringLiteral("%1: %2").arg(where, outcome.warning)};
            }
        }
        return {};
    } catch (const Refused &r) {
        return r.message;
    }
}
