#pragma once

#include <QColor>
#include <QList>
#include <QString>

class Database;

// How the bill editor shows one of its header labels.
struct HeaderLabelStyle
{
    int colId = 0;
    QString label;  // object name of the label: "L1" … "L25"
    QString caption;
    QString fontName;
    int fontSize = 8;   // points
    QColor colour;      // invalid when colourName is no standard colour: the label keeps its colour
    QString colourName;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One row of the label settings dialog, its cells as text.
struct TitleSettingRow
{
    qint64 itemId = 0;  // 0: a row the dialog does not write
    int colId = 0;
    QString name;       // 名称
    QString fontSize;   // 字体大小
    QString fontName;   // 字体名称
    QString fontColour; // 字体颜色
    QString fontStyle;  // 字体格式: any of fsBold, fsItalic, fsUnderline
    QString defaultName;  // 原始名称
};

// The captions, fonts and colours of the bill editor's header labels: the "送货单表头文字"
// rows of picxGridsetting, as ShowBillTitle applies them and Tfrmtitlesetting edits them.
class BillTitleSettings
{
public:
    explicit BillTitleSettings(Database &db);

    // ShowBillTitle: one style per row that names a label and has a caption, in findex
    // order (a later row for the same label wins).
    QList<HeaderLabelStyle> labelStyles() const;

    // The dialog's rows: those offered in the dialog, in findex order.
    QList<TitleSettingRow> dialogRows() const;
    // "恢复默认名称": every row's name becomes its default caption (in the grid only).
    static void restoreDefaultNames(QList<TitleSettingRow> &rows);
    // "确定": writes every row with an id, filling in the defaults; all rows or none.
    void save(const QList<TitleSettingRow> &rows);

    // The 16 standard colours by name (Black … White, any letter case); invalid otherwise.
    static QColor standardColour(const QString &name);

private:
    Database &m_db;
};
