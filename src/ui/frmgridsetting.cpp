/*
 * Loads a grid's column settings through GridSettingRows into a GridTable of text cells and shows
 * them editable in a TextGridView with a GridCellDelegate. On 确定 the edited cells are written back
 * over a copy of the loaded rows, and the copy is saved. The Column enum gives the table's column
 * order and must match the FixedColumn list in the constructor. m_rows keeps the rows as loaded,
 * so fields this dialog does not edit pass through to the save unchanged.
 */
#include "frmgridsetting.h"

#include "dialogbutton.h"
#include "gridcelldelegate.h"
#include "msg.h"
#include "textgridmodel.h"
#include "textgridview.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexes into m_table. The order must equal the FixedColumn list below, or cells land under the
// wrong headers.
enum Column { ColId, ColName, ColWidth, ColReadOnly, ColAlign, ColRequired, ColEditor, ColOriginal, ColColId };

} // namespace

Tfrmgridsetting::Tfrmgridsetting(Database &db, const QString &gridName, const QString &kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_settings(db, gridName)
{
    setObjectName(QStringLiteral("frmgridsetting"));
    // flagsFixed clears, for the read-only and required columns only, the argument that the name,
    // width and alignment columns pass as true.
    const bool flagsFixed = kind == QLatin1String("BASE") || kind == QLatin1String("REPORT");
    // The four columns of width 0 are hidden until a double click shows them. The width column's
    // "edSpinEdit" kind makes the delegate open a spin box limited to 0 to 99999.
    m_table = GridTable({FixedColumn(QStringLiteral("FItemID"), QStringLiteral("ID"), 0),
                         FixedColumn(QStringLiteral("fshowname"), QStringLiteral("名称"), 150, -1, true),
                         FixedColumn(QStringLiteral("fwidth"), QStringLiteral("宽度"), 70, 1, true, QStringLiteral("edSpinEdit")),
                         FixedColumn(QStringLiteral("FReadOnly"), QStringLiteral("只读"), 50, 0, !flagsFixed),
                         FixedColumn(QStringLiteral("falign"), QStringLiteral("对齐"), 70, 0, true),
                         FixedColumn(QStringLiteral("FNULL"), QStringLiteral("必填"), 50, 0, !flagsFixed),
                         FixedColumn(QStringLiteral("FEDITORTYPE"), QStringLiteral("数据类型"), 0),
                         FixedColumn(QStringLiteral("FSTR1"), QStringLiteral("原始名称"), 0),
                         FixedColumn(QStringLiteral("FCOLID"), QStringLiteral("COLID"), 0)});
    m_rows = m_settings.load();
    m_table.setRowCount(m_rows.size());
    // Each setting becomes text: numbers through QString::number, the flags and the alignment
    // through the GridSettingRows text helpers that btnOKClick reverses.
    for (int r = 0; r < m_rows.size(); ++r) {
        const GridSettingRow &row = m_rows[r];
        m_table.setCellAt(r, ColId, QString::number(row.FItemID));
        m_table.setCellAt(r, ColName, row.fshowname);
        m_table.setCellAt(r, ColWidth, QString::number(row.fwidth));
        m_table.setCellAt(r, ColReadOnly, GridSettingRows::readOnlyBox(row.FReadOnly));
        m_table.setCellAt(r, ColAlign, GridSettingRows::alignmentText(row.falign));
        m_table.setCellAt(r, ColRequired, GridSettingRows::requiredBox(row.FNULL));
        m_table.setCellAt(r, ColEditor, row.FEDITORTYPE);
        m_table.setCellAt(r, ColOriginal, row.FSTR1);
        m_table.setCellAt(r, ColColId, QString::number(row.FCOLID));
    }

    m_model = new TextGridModel(&m_table, this);
    m_model->setEditable(true);
    m_model->setPaintReadOnly(true);  // fixed flags in the button face colour
    // Both flag columns are shown as check columns of the model.
    m_model->setCheckColumn(ColReadOnly, true);
    m_model->setCheckColumn(ColRequired, true);
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setModel(m_model);
    auto *cells = new GridCellDelegate(m_model, advgrid);
    // Only the alignment column gets a list of names; other columns get nullopt and fall back to
    // their editor kind or a line edit.
    cells->setItemSource([](int, int column) -> std::optional<QStringList> {
        if (column == ColAlign)
            return GridSettingRows::alignmentNames();
        return std::nullopt;
    });
    advgrid->setItemDelegate(cells);
    advgrid->useForSettings();

    auto *btnOK = DialogButton(this, "btnOK", QStringLiteral("确定"));
    auto *btnCancel = DialogButton(this, "btnCancel", QStringLiteral("取消"));
    connect(btnOK, &QPushButton::clicked, this, &Tfrmgridsetting::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(advgrid, 1);
    auto *hint = new QLabel(QStringLiteral("宽度为0的列不显示；修改后在下次打开窗口时生效。"), this);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(520, 520);
}

void Tfrmgridsetting::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Columns shown by a double click, each with the width it is given.
    const struct
    {
        int column, width;
    } shown[] = {{ColEditor, 80}, {ColOriginal, 100}, {ColColId, 50}};
    for (const auto &s : shown) {
        advgrid->setColumnHidden(s.column, false);
        advgrid->setColumnWidth(s.column, s.width);
    }
    // The event is still passed on to QDialog.
    QDialog::mouseDoubleClickEvent(event);
}

void Tfrmgridsetting::btnOKClick()
{
    // Commits a cell still being edited, so its value is in m_table before the rows are read.
    if (auto *cells = qobject_cast<GridCellDelegate *>(advgrid->itemDelegate()))
        cells->commitOpenEditor();
    // Works on a copy, so a failed save leaves m_rows as loaded and the dialog can try again.
    QList<GridSettingRow> rows = m_rows;
    for (int r = 0; r < rows.size(); ++r) {
        GridSettingRow &row = rows[r];
        const QString name = m_table.cellAt(r, ColName);
        // A blank or all-space caption is stored as an empty string. Any other caption is kept
        // exactly as typed, untrimmed.
        row.fshowname = name.trimmed().isEmpty() ? QString() : name;
        // Text that is not a number reads as 0, which hides the column.
        row.fwidth = m_table.cellAt(r, ColWidth).trimmed().toInt();
        // Each helper is given the loaded value along with the cell text.
        row.FReadOnly = GridSettingRows::readOnlyFromBox(m_table.cellAt(r, ColReadOnly), row.FReadOnly);
        row.falign = GridSettingRows::alignmentFromText(m_table.cellAt(r, ColAlign), row.falign);
        row.FNULL = GridSettingRows::requiredFromBox(m_table.cellAt(r, ColRequired), row.FNULL);
    }
    try {
        m_settings.save(rows);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    Msg::info(this, QStringLiteral("保存成功！在您下次登录系统时才能看到效果。"));
    accept();
}
