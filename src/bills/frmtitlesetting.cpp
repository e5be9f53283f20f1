/*
 * Shows the bill title settings as an editable grid and saves them back. The constructor loads the
 * rows from the settings store and copies each field into its own grid column. Font, colour and
 * style cells pick from fixed lists. Restoring rewrites only the name cells with their defaults.
 * OK rebuilds the rows from the grid and saves them; the dialog closes only when the save
 * succeeds.
 */
#include "frmtitlesetting.h"

#include "ui/dialogbutton.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "ui/gridcelldelegate.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order must match both the GridTable columns built in the constructor and the cells array.
// ColDefault is last, so loops that run to ColDefault cover every column.
enum Column { ColId, ColColId, ColName, ColSize, ColFont, ColColour, ColStyle, ColDefault };

} // namespace

Tfrmtitlesetting::Tfrmtitlesetting(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_settings(db)
{
    setObjectName(QStringLiteral("frmtitlesetting"));
    // The ID, COLID and original-name columns get width 0; a double-click on the dialog later
    // shows the original-name column.
    m_table = GridTable({FixedColumn(QStringLiteral("FItemID"), QStringLiteral("ID"), 0),
                         FixedColumn(QStringLiteral("FCOLID"), QStringLiteral("COLID"), 0),
                         FixedColumn(QStringLiteral("fshowname"), QStringLiteral("名称"), 140, -1, true),
                         FixedColumn(QStringLiteral("FFONTSIZE"), QStringLiteral("字体大小"), 70, 0, true, QStringLiteral("edSpinEdit")),
                         FixedColumn(QStringLiteral("FFONTNAME"), QStringLiteral("字体名称"), 110, 0, true, QStringLiteral("edComboEdit")),
                         FixedColumn(QStringLiteral("FFONTCOLOR"), QStringLiteral("字体颜色"), 90, 0, true, QStringLiteral("edColorBox")),
                         FixedColumn(QStringLiteral("FFONTSTYLE"), QStringLiteral("字体格式"), 170, 0, true, QStringLiteral("edCheckList")),
                         FixedColumn(QStringLiteral("FSTR1"), QStringLiteral("原始名称"), 0)});
    // The loaded rows are kept, and row r of the table stands for m_rows[r]; rowsFromGrid relies
    // on this to carry ids and default names through a save.
    m_rows = m_settings.dialogRows();
    m_table.setRowCount(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        const TitleSettingRow &row = m_rows[r];
        // Cell order follows the Column enum, so cells[c] goes into column c.
        const QString cells[] = {QString::number(row.itemId), QString::number(row.colId), row.name, row.fontSize,
                                 row.fontName, row.fontColour, row.fontStyle, row.defaultName};
        for (int c = 0; c <= ColDefault; ++c)
            m_table.setCellAt(r, c, cells[c]);
    }

    m_model = new TextGridModel(&m_table, this);
    m_model->setEditable(true);
    // The colour cell in its colour: black when empty, unpainted for a name that is no colour.
    m_model->setCellColour([this](int row, int column) {
        if (column != ColColour)
            return QColor();
        const QString name = m_table.cellAt(row, column).trimmed();
        return name.isEmpty() ? QColor(Qt::black) : BillTitleSettings::standardColour(name);
    });
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setModel(m_model);
    auto *cells = new GridCellDelegate(m_model, advgrid);
    // Each list column offers the same fixed choices on every row; returning nullopt leaves that
    // cell without a list.
    cells->setItemSource([](int, int column) -> std::optional<QStringList> {
        switch (column) {
        case ColFont:
            return QStringList{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("微软雅黑"),
                               QStringLiteral("Arial"), QStringLiteral("Arial Black"), QStringLiteral("Tahoma"), QStringLiteral("Verdana")};
        case ColColour:
            return QStringList{QStringLiteral("Black"), QStringLiteral("Maroon"), QStringLiteral("Green"), QStringLiteral("Olive"),
                               QStringLiteral("Navy"), QStringLiteral("Purple"), QStringLiteral("Teal"), QStringLiteral("Gray"),
                               QStringLiteral("Silver"), QStringLiteral("Red"), QStringLiteral("Lime"), QStringLiteral("Yellow"),
                               QStringLiteral("Blue"), QStringLiteral("Fuchsia"), QStringLiteral("Aqua"), QStringLiteral("White")};
        case ColStyle:
            return QStringList{QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline")};
        default:
            return std::nullopt;
        }
    });
    advgrid->setItemDelegate(cells);
    advgrid->useForSettings();

    auto *btnrestore = DialogButton(this, "btnrestore", QStringLiteral("恢复默认名称"));
    auto *btnOK = DialogButton(this, "btnOK", QStringLiteral("确定"));
    auto *btnCancel = DialogButton(this, "btnCancel", QStringLiteral("取消"));
    connect(btnrestore, &QPushButton::clicked, this, &Tfrmtitlesetting::btnrestoreClick);
    connect(btnOK, &QPushButton::clicked, this, &Tfrmtitlesetting::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(advgrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnrestore);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(700, 620);
}

// Shows the original-name column at width 100 when the dialog itself is double-clicked. No shown
// code hides it again.
void Tfrmtitlesetting::mouseDoubleClickEvent(QMouseEvent *event)
{
    advgrid->setColumnHidden(ColDefault, false);
    advgrid->setColumnWidth(ColDefault, 100);
    QDialog::mouseDoubleClickEvent(event);
}

QList<TitleSettingRow> Tfrmtitlesetting::rowsFromGrid() const
{
    // Copying m_rows keeps itemId, colId and defaultName, which the grid never edits. Only the
    // five editable fields are taken from the cells.
    QList<TitleSettingRow> rows = m_rows;
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].name = m_table.cellAt(r, ColName);
        rows[r].fontSize = m_table.cellAt(r, ColSize);
        rows[r].fontName = m_table.cellAt(r, ColFont);
        rows[r].fontColour = m_table.cellAt(r, ColColour);
        rows[r].fontStyle = m_table.cellAt(r, ColStyle);
    }
    return rows;
}

void Tfrmtitlesetting::btnrestoreClick()
{
    // Commits any cell still being edited, so that the rows read from m_table include what was
    // just typed.
    if (auto *cells = qobject_cast<GridCellDelegate *>(advgrid->itemDelegate()))
        cells->commitOpenEditor();
    QList<TitleSettingRow> rows = rowsFromGrid();
    // Works on the full current rows but writes back only the name column, so unsaved font edits
    // stay in the grid. With no rows, refreshRows gets the range 0 to -1.
    BillTitleSettings::restoreDefaultNames(rows);
    for (int r = 0; r < rows.size(); ++r)
        m_table.setCellAt(r, ColName, rows[r].name);
    m_model->refreshRows(0, int(rows.size()) - 1);
}

void Tfrmtitlesetting::btnOKClick()
{
    if (auto *cells = qobject_cast<GridCellDelegate *>(advgrid->itemDelegate()))
        cells->commitOpenEditor();
    auto *btnOK = findChild<QPushButton *>(QStringLiteral("btnOK"));
    // Disabled during the save so a second click cannot start another save. A DatabaseError
    // re-enables it and leaves the dialog open for a retry.
    btnOK->setEnabled(false);
    try {
        m_settings.save(rowsFromGrid());
    } catch (const DatabaseError &e) {
        btnOK->setEnabled(true);
        Msg::error(this, e.text());
        return;
    }
    Msg::info(this, QStringLiteral("设置成功。点击确定按钮退出即可看到效果。"));
    // Reached only after a successful save, once the confirmation message has closed.
    accept();
}
