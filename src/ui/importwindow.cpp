/*
 * Builds the import dialog: a file and sheet chooser, a preview grid whose row 0 marks the
 * required columns and whose column 0 numbers the rows, and a one-row template grid that can be
 * saved as a workbook. Loading a sheet, deleting rows and deleting columns all go through dataRows
 * and setDataRows, which rebuild m_table from scratch and clear the problem colours. The database
 * import reads dataRows and steps a progress bar while paint events are pumped. It then stores the
 * reported problems in m_colours, which the model's colour callback reads. m_importing keeps the
 * window open until the import returns.
 */
#include "importwindow.h"

#include "dialogbutton.h"
#include "filedialog.h"
#include "gridexport.h"
#include "msg.h"
#include "textgridmodel.h"
#include "textgridview.h"
#include "ui/session.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "masterdata/sheetimport.h"
#include "spreadsheet/spreadsheetreader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Data row i sits at grid row i + kMarksRow + 1, so every conversion between grid rows and import
// rows goes through this constant.
constexpr int kMarksRow = 0;  // the "必录项" row above the data

// Column 0 is an untitled number column, 40 wide. Import column k sits at grid column k + 1, which
// is why selected columns and problem columns are shifted by one elsewhere.
QList<TCols> previewColumns(const SheetImport &import)
{
    QList<TCols> columns = {FixedColumn(QString(), QString(), 40, 1)};
    for (const ImportColumn &c : import.columns())
        columns.append(FixedColumn(c.field, c.caption, 80));
    return columns;
}

} // namespace

SheetImportWindow::SheetImportWindow(Session &session, std::unique_ptr<SheetImport> import, const Texts &texts, qint64 classId,
                                     const QString &className, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      l_ClassID(classId), l_ClassName(className), m_session(session), m_import(std::move(import)), m_texts(texts)
{
    setWindowTitle(texts.caption);
    auto *outer = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("EXCEL文件:"), this));
    edexcelname = new QLineEdit(this);
    edexcelname->setObjectName(QStringLiteral("edexcelname"));
    edexcelname->setReadOnly(true);
    // Filtered so that a double-click on the read-only name field opens the file dialog (see
    // eventFilter).
    edexcelname->installEventFilter(this);
    fileRow->addWidget(edexcelname, 1);
    auto *sbselectexcel = new QToolButton(this);
    sbselectexcel->setObjectName(QStringLiteral("sbselectexcel"));
    sbselectexcel->setText(QStringLiteral("选择EXCEL文件"));
    sbselectexcel->setToolTip(QStringLiteral("选择需要导入的EXCEL文件"));
    fileRow->addWidget(sbselectexcel);
    fileRow->addWidget(new QLabel(QStringLiteral("工作表:"), this));
    cbsheetname = new QComboBox(this);
    cbsheetname->setObjectName(QStringLiteral("cbsheetname"));
    cbsheetname->setMinimumWidth(120);
    fileRow->addWidget(cbsheetname);
    btnImportToAdvGrid = DialogButton(this, "btnImportToAdvGrid", QStringLiteral("导入到表格"));
    fileRow->addWidget(btnImportToAdvGrid);
    outer->addLayout(fileRow);

    auto *commandRow = new QHBoxLayout;
    auto *classLabel = new QLabel(QStringLiteral("  当前分类:") + className, this);
    classLabel->setObjectName(QStringLiteral("lclass"));
    classLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #234a78;"));
    commandRow->addWidget(classLabel);
    commandRow->addStretch(1);
    auto *sbdeleterow = DialogButton(this, "sbdeleterow", QStringLiteral("删除选中行"));
    auto *sbdeletecol = DialogButton(this, "sbdeletecol", QStringLiteral("删除选中列"));
    btnImportToDataBase = DialogButton(this, "btnImportToDataBase", QStringLiteral("数据导入"));
    commandRow->addWidget(sbdeleterow);
    commandRow->addWidget(sbdeletecol);
    commandRow->addWidget(btnImportToDataBase);
    outer->addLayout(commandRow);

    // The model needs a table pointer when it is created, so a table is built here first.
    // setDataRows below replaces it with the marks row and one empty row.
    m_table = GridTable(previewColumns(*m_import));
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    m_model = new TextGridModel(&m_table, this);
    // The required-marks row is a caption row, not data.
    m_model->setCellColour([this](int row, int column) {
        // Other cells take the colour that paintProblems stored for them, or a default-constructed
        // QColor from value() when nothing was stored.
        return row == kMarksRow ? QColor(0xff, 0xf4, 0xcc) : m_colours.value({row, column});
    });
    advgrid->setModel(m_model);
    advgrid->verticalHeader()->hide();
    advgrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrid->horizontalHeader()->setSectionsMovable(false);
    // Starts the grid with the marks row and one numbered empty row.
    setDataRows({});
    outer->addWidget(advgrid, 1);

    auto *legend = new QLabel(QString(texts.legend).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    legend->setObjectName(QStringLiteral("llegend"));
    legend->setStyleSheet(QStringLiteral("color: #a01010;"));
    outer->addWidget(legend);

    // The required layout, to be saved as a workbook and filled in.
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral(" 下面表格是导入所要求的格式。 您可以将此格式另存为EXCEL后再录入数据，然后再使用导入功能。"), this), 1);
    auto *formatButton = DialogButton(this, "btnexportformat", QStringLiteral("将格式另存为EXCEL"));
    formatRow->addWidget(formatButton);
    outer->addLayout(formatRow);
    QList<TCols> formatColumns;
    for (const ImportColumn &c : m_import->columns())
        formatColumns.append(FixedColumn(c.field, c.caption, 80));
    m_formatTable = GridTable(formatColumns);
    // The template holds only the required-marks row under the captions, so the saved workbook
    // shows which columns must be filled.
    m_formatTable.appendRow(m_import->requiredRow());
    exportgrid = new TextGridView(this);
    exportgrid->setObjectName(QStringLiteral("exportgrid"));
    exportgrid->setModel(new TextGridModel(&m_formatTable, this));
    exportgrid->applyColumnSettings();
    exportgrid->verticalHeader()->hide();
    exportgrid->setFixedHeight(58);
    exportgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(exportgrid);

    auto *status = new QStatusBar(this);
    m_progress = new QProgressBar(status);
    m_progress->setObjectName(QStringLiteral("pbimport"));
    m_progress->setMaximumWidth(300);
    m_progress->hide();
    status->addPermanentWidget(m_progress);
    outer->addWidget(status);

    connect(sbselectexcel, &QToolButton::clicked, this, &SheetImportWindow::sbselectexcelClick);
    connect(btnImportToAdvGrid, &QPushButton::clicked, this, &SheetImportWindow::btnImportToAdvGridClick);
    connect(sbdeleterow, &QPushButton::clicked, this, &SheetImportWindow::sbdeleterowClick);
    connect(sbdeletecol, &QPushButton::clicked, this, &SheetImportWindow::sbdeletecolClick);
    connect(btnImportToDataBase, &QPushButton::clicked, this, &SheetImportWindow::btnImportToDataBaseClick);
    connect(formatButton, &QPushButton::clicked, this, &SheetImportWindow::exportFormatClick);
    resize(980, 600);
}

SheetImportWindow::~SheetImportWindow()
{
    // The views are deleted here, while the member tables they show still exist. Left to Qt, they
    // would go as children only in the QDialog destructor, after the members are destroyed.
    delete advgrid;
    delete exportgrid;
}

QList<QStringList> SheetImportWindow::dataRows() const
{
    QList<QStringList> rows;
    // Starts past the marks row, drops column 0 (the row number) so cells line up with the
    // import's columns, and trims each cell. For example, grid row 3 ["3", " a ", "b"] becomes
    // ["a", "b"] at import index 2.
    for (int r = kMarksRow + 1; r < m_table.rowCount(); ++r) {
        QStringList cells = m_table.rowCells(r).mid(1);
        for (QString &cell : cells)
            cell = cell.trimmed();
        rows.append(cells);
    }
    return rows;
}

void SheetImportWindow::setDataRows(const QList<QStringList> &rows)
{
    GridTable table(previewColumns(*m_import));
    // The marks row gets an empty number cell, so its marks sit under their captions.
    table.appendRow(QStringList{QString()} + m_import->requiredRow());
    for (int r = 0; r < rows.size(); ++r)
        table.appendRow(QStringList{QString::number(r + 1)} + rows[r]);
    if (rows.isEmpty())
        table.appendRow({QStringLiteral("1")});
    // Row positions change with the new table, so the old problem colours are cleared with it.
    m_table = std::move(table);
    m_colours.clear();
    m_model->setTable(&m_table);
    advgrid->applyColumnSettings();
}

void SheetImportWindow::sbselectexcelClick()
{
    const QString path = FileDialog::openFile(this, QStringLiteral("EXCEL文件|*.XLS;*.xls;*.XLSX;*.xlsx;*.CSV;*.csv"), QStringLiteral("XLS"));
    if (path.isEmpty())
        return;
    edexcelname->setText(path);
    cbsheetname->clear();
    // Opening the file may take a while. The cursor is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const auto reader = SpreadsheetReader::open(path, &error);
    QApplication::restoreOverrideCursor();
    if (!reader) {
        Msg::error(this, error);
        return;
    }
    // The combo's current index is passed to readFile as the sheet number, so the items must stay
    // in the reader's order.
    cbsheetname->addItems(reader->sheetNames());
    cbsheetname->setCurrentIndex(0);
}

void SheetImportWindow::btnImportToAdvGridClick()
{
    // Without a file or sheet, the user is told and the file dialog opens at once. After a file is
    // chosen, this button still has to be pressed again.
    if (edexcelname->text().trimmed().isEmpty() || cbsheetname->currentIndex() < 0) {
        Msg::info(this, m_texts.noFile);
        sbselectexcelClick();
        return;
    }
    // Both commands stay disabled until the read returns.
    btnImportToAdvGrid->setEnabled(false);
    btnImportToDataBase->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QStringList> rows;
    QString error;
    const bool read = m_import->readFile(edexcelname->text().trimmed(), cbsheetname->currentIndex(), &rows, &error);
    QApplication::restoreOverrideCursor();
    btnImportToAdvGrid->setEnabled(true);
    btnImportToDataBase->setEnabled(true);
    if (!read) {
        Msg::error(this, QStringLiteral("导入过程发生错误，请检查EXCEL文件是否已被删除。") + QLatin1Char('\n') + error);
        return;
    }
    setDataRows(rows);
    advgrid->resizeColumnsToContents();
}

void SheetImportWindow::sbdeleterowClick()
{
    // A set is used because a row with several selected cells is listed once per cell. The marks
    // row is never collected, so it cannot be deleted.
    QSet<int> rows;
    for (const QModelIndex &index : advgrid->selectionModel()->selectedIndexes())
        if (index.row() != kMarksRow)
            rows.insert(index.row());
    if (rows.isEmpty())
        return;
    QList<QStringList> data = dataRows();
    QList<int> sorted = rows.values();
    // Removing from the bottom up keeps the remaining positions valid. Deleting grid rows 2 and 4
    // removes data index 3 first, then index 1.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int row : sorted)
        data.removeAt(row - kMarksRow - 1);
    setDataRows(data);  // none left: one empty row
}

void SheetImportWindow::sbdeletecolClick()
{
    QSet<int> columns;
    // Grid column c maps to data column c - 1. A selection in the number column (0) is ignored.
    for (const QModelIndex &index : advgrid->selectionModel()->selectedIndexes())
        if (index.column() > 0)
            columns.insert(index.column() - 1);
    if (columns.isEmpty())
        return;
    // Later columns move left under the fixed captions.
    QList<QStringList> data = dataRows();
    // Each row keeps only the cells at unselected positions. Removing data column 1 from
    // ["a","b","c"] leaves ["a","c"], and "c" then shows under the second caption.
    for (QStringList &row : data) {
        QStringList kept;
        for (int c = 0; c < row.size(); ++c)
            if (!columns.contains(c))
                kept.append(row[c]);
        row = kept;
    }
    setDataRows(data);
}

void SheetImportWindow::paintProblems(const QList<ImportProblem> &problems)
{
    m_colours.clear();
    for (const ImportProblem &p : problems) {
        // Problem rows are data-row indexes, shifted past the marks row. A negative column marks
        // the whole row and is shown in the number column: light blue for a duplicate, red for any
        // other kind.
        const int row = p.row + kMarksRow + 1;
        if (p.column < 0)
            m_colours.insert({row, 0}, p.kind == ImportProblem::Duplicate ? QColor(Qt::blue).lighter(160) : QColor(0xff, 0x80, 0x80));
        else
            m_colours.insert({row, p.column + 1}, QColor(0xff, 0x80, 0x80));
    }
    // The colours live outside the table, so the model is asked to refresh every cell.
    m_model->refreshAll();
}

void SheetImportWindow::btnImportToDataBaseClick()
{
    const QList<QStringList> rows = dataRows();
    btnImportToDataBase->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_importing = true;
    m_progress->show();
    m_progress->setRange(0, int(rows.size()));
    m_progress->setValue(0);
    // The bar steps row by row; the window keeps painting, but takes no clicks or keys meanwhile.
    QElapsedTimer sincePaint;
    sincePaint.start();
    // Receives the count of rows done; the second argument is ignored. Events are pumped at most
    // once every 40 ms, so painting keeps up without slowing a long import. User input is
    // excluded, so the grid cannot change under the running import.
    const auto stepped = [this, &sincePaint](int done, int) {
        m_progress->setValue(done);
        if (sincePaint.elapsed() >= 40) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        }
    };
    SheetImport::Result result;
    QString failure;
    // A DatabaseError becomes a message that starts with SheetImport's unfit-sheet text. In that
    // case result keeps its default value.
    try {
        result = m_import->import(m_session.db, l_ClassID, l_ClassName, rows, stepped);
    } catch (const DatabaseError &e) {
        failure = SheetImport::unfitSheetMessage() + QLatin1Char('\n') + e.text();
    }
    // The flag, cursor and button are reset before any message box opens.
    m_importing = false;
    QApplication::restoreOverrideCursor();
    btnImportToDataBase->setEnabled(true);
    if (!failure.isEmpty()) {
        m_progress->hide();
        Msg::error(this, failure);
        return;
    }
    // Problems are painted whether or not the check passed, which also clears the colours from an
    // earlier attempt.
    paintProblems(result.check.problems);
    if (!result.check.passed()) {
        m_progress->hide();
        Msg::error(this, result.message);
        return;
    }
    // On success, the progress bar stays visible at its last value.
    Msg::info(this, result.message);
}

void SheetImportWindow::exportFormatClick()
{
    // The empty file name makes the export ask for one. The worksheet takes the import's template
    // name.
    TSAVEGRID record{QString(), m_import->templateSheetName()};
    ExportGridToSpreadsheet(exportgrid, record, this);
    // Logged like every export command, also when the file dialog was cancelled.
    try {
        LogOperation(m_session.db, m_texts.caption, QStringLiteral("导出"), m_import->templateSheetName());
    } catch (const DatabaseError &e) {
        // A logging failure is only reported. A file that was already written stays as it is.
        Msg::error(this, e.text());
    }
}

void SheetImportWindow::closeEvent(QCloseEvent *event)
{
    // The window system may still ask to close while the rows go in; the import finishes first.
    if (m_importing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SheetImportWindow::keyPressEvent(QKeyEvent *event)
{
    // Swallowing Return and Enter keeps them from QDialog's own handling, which would press a
    // dialog button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

bool SheetImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the double-click from reaching the line edit.
    if (watched == edexcelname && event->type() == QEvent::MouseButtonDblClick) {
        sbselectexcelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
