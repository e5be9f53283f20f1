#pragma once

#include "billtitlesettings.h"
#include "core/gridtable.h"

#include <QDialog>

class Database;
class TextGridModel;
class TextGridView;

// 单据标题文字设置: caption, font, size, colour and style of the bill editor's header labels.
// The caller sets the window title and has tested HasPermission(0).
class Tfrmtitlesetting : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmtitlesetting(Database &db, QWidget *parent = nullptr);

protected:
    // A double click on the dialog shows the default captions.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QList<TitleSettingRow> rowsFromGrid() const;
    void btnrestoreClick();
    void btnOKClick();

    BillTitleSettings m_settings;
    QList<TitleSettingRow> m_rows;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
};
