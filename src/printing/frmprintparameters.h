#pragma once

#include "hiddenswitch.h"
#include "printparameterstore.h"

#include "core/gridtable.h"

#include <QWidget>

class Database;
class QLabel;
class TextGridModel;
class TextGridView;

// "送货单抬头信息打印文本": the print parameters as a list, for a tab of the settings dialog.
// The commands 新增, 编辑选中行 and 删除选中行 stay hidden until the panel is double-clicked
// six times (and hide again after six more).
class TfrmPrintParameters : public QWidget
{
    Q_OBJECT
public:
    TfrmPrintParameters(Database &db, QWidget *parent = nullptr);
    ~TfrmPrintParameters() override;

    // Fills the list again from the database.
    void loadParameters();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleCommands();
    qint64 selectedId() const;
    void sbpntnewClick();
    void sbpnteditClick();
    void sbpntdeleteClick();

    Database &m_db;
    HiddenSwitch m_count;
    QList<PrintParameter> m_parameters;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *pntgrid = nullptr;
    QWidget *PPRINTEDIT = nullptr;
    QLabel *m_caption = nullptr;
};
