/*
 * Reads and writes the picxGridsetting rows with table name 送货单表头文字 that style the bill editor's
 * header labels. labelStyles turns each row into a HeaderLabelStyle: it fills in defaults for a
 * blank caption, size, font or colour, and it resolves the colour name through standardColour.
 * dialogRows hands the raw cell texts to the settings dialog, and save writes the edited rows back
 * in one transaction, filling in defaults the same way. labelStyles and save both pass sizes
 * through fontSizeText, so no label gets a size below 2 and save never writes one.
 */
#include "billtitlesettings.h"

#include "core/database.h"

namespace {

const QString kTableName = QStringLiteral("送货单表头文字");

// An empty size, one below 2 or one that is no whole number counts as 8.
QString fontSizeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int size = trimmed.toInt(&ok);
    return ok && size >= 2 ? trimmed : QStringLiteral("8");
}

// There is no label 11.
bool isHeaderLabel(int colId)
{
    // Label object names run from L1 to L25 (see labelStyles); a column id outside that range gets
    // no style.
    return colId >= 1 && colId <= 25 && colId != 11;
}

} // namespace

BillTitleSettings::BillTitleSettings(Database &db) : m_db(db) {}

QColor BillTitleSettings::standardColour(const QString &name)
{
    // A linear lookup over the sixteen names. The match ignores case and surrounding spaces, so
    // "BLACK" and " black" both find Black.
    static const struct
    {
        const char *name;
        QRgb rgb;
    } colours[] = {
        {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000},  {"Olive", 0x808000},
        {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},   {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},   {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
    };
    const QString wanted = name.trimmed();
    for (const auto &c : colours)
        if (wanted.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(c.rgb);
    return QColor();
}

QList<HeaderLabelStyle> BillTitleSettings::labelStyles() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FCOLID, fshowname, FFONTSIZE, FFONTSTYLE, FFONTNAME, FFONTCOLOR, FSTR1 "
                                           "from picxGridsetting where ftablename=? order by findex, FItemID"),
                            {kTableName});
    QList<HeaderLabelStyle> styles;
    while (q.next()) {
        HeaderLabelStyle s;
        s.colId = q.value(0).toInt();
        // A blank display name falls back to the default caption in FSTR1. The row is dropped only
        // when both are blank or when its column id names no label.
        s.caption = q.value(1).toString().trimmed();
        if (s.caption.isEmpty())
            s.caption = q.value(6).toString();
        if (!isHeaderLabel(s.colId) || s.caption.isEmpty())
            continue;
        s.label = QStringLiteral("L") + QString::number(s.colId);
        // fontSizeText has already reduced the text to a whole number of at least 2, so this toInt
        // cannot fail.
        s.fontSize = fontSizeText(q.value(2).toString()).toInt();
        const QString style = q.value(3).toString();
        s.bold = style.contains(QLatin1String("fsBold"));
        s.italic = style.contains(QLatin1String("fsItalic"));
        s.underline = style.contains(QLatin1String("fsUnderline"));
        s.fontName = q.value(4).toString().trimmed();
        if (s.fontName.isEmpty())
            s.fontName = QStringLiteral("TAHOMA");
        // The default "BLACK" still resolves through standardColour because the lookup ignores
        // case. A name not among the sixteen leaves colour invalid.
        s.colourName = q.value(5).toString().trimmed();
        if (s.colourName.isEmpty())
            s.colourName = QStringLiteral("BLACK");
        s.colour = standardColour(s.colourName);
        styles.append(s);
    }
    return styles;
}

QList<TitleSettingRow> BillTitleSettings::dialogRows() const
{
    // Only rows with fsethide 0 reach the dialog. FSTR1 becomes defaultName, the value that
    // restoreDefaultNames and save fall back on.
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, FCOLID, fshowname, FFONTSIZE, FFONTNAME, FFONTCOLOR, FFONTSTYLE, FSTR1 "
                                           "from picxGridsetting where ftablename=? and fsethide=0 order by findex"),
                            {kTableName});
    QList<TitleSettingRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    return rows;
}

void BillTitleSettings::restoreDefaultNames(QList<TitleSettingRow> &rows)
{
    for (TitleSettingRow &row : rows)
        row.name = row.defaultName;
}

void BillTitleSettings::save(const QList<TitleSettingRow> &rows)
{
    m_db.transaction([&] {
        // Each row with a non-zero id is rewritten, whether or not it changed.
        for (const TitleSettingRow &row : rows) {
            if (row.itemId == 0)
                continue;
            QString name = row.name.trimmed();
            // When the edited name is blank, defaultName is stored as it is, without trimming.
            if (name.isEmpty())
                name = row.defaultName;
            QString font = row.fontName.trimmed();
            if (font.isEmpty())
                font = QStringLiteral("Tahoma");
            // The colour is stored upper-cased, so "red" becomes "RED"; labelStyles matches it
            // regardless of case.
            QString colour = row.fontColour.trimmed().toUpper();
            if (colour.isEmpty())
                colour = QStringLiteral("Black");
            m_db.exec(QStringLiteral("update picxGridsetting set fshowname=?, FFONTSIZE=?, FFONTNAME=?, FFONTCOLOR=?, FFONTSTYLE=? "
                                     "where FItemID=?"),
                      {name, fontSizeText(row.fontSize), font, colour, row.fontStyle.trimmed(), row.itemId});
        }
    });
}
