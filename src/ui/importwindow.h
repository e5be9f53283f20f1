#pragma once

#include "core/gridtable.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class SheetImport;
class TextGridModel;
class TextGridView;
struct Session;

// The spreadsheet import of master data into one class: choose a file (.xls, .xlsx, .csv)
// and a sheet, load it into the preview grid under the fixed captions (the first row marks
// the required columns), tidy it by deleting rows and columns, then check and import it in
// one transaction. Cells that fail the check are coloured and nothing is written.
class SheetImportWindow : public QDialog
{
    Q_OBJECT
public:
    struct Texts
    {
        QString caption;
        QString noFile;  // shown when "导入到表格" has no file or sheet
        QString legend;
    };
    SheetImportWindow(Session &session, std::unique_ptr<SheetImport> import, const Texts &texts, qint64 classId, const QString &className,
                      QWidget *owner);
    ~SheetImportWindow() override;

    // The grid's data rows as the import reads them (the required-marks row left out).
    QList<QStringList> dataRows() const;
    // Puts rows into the preview grid (as loading a sheet does).
    void setDataRows(const QList<QStringList> &rows);

    const qint64 l_ClassID;
    const QString l_ClassName;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sbselectexcelClick();
    void btnImportToAdvGridClick();
    void sbdeleterowClick();
    void sbdeletecolClick();
    void btnImportToDataBaseClick();
    void exportFormatClick();
    void paintProblems(const QList<struct ImportProblem> &problems);

    Session &m_session;
    std::unique_ptr<SheetImport> m_import;
    Texts m_texts;
    GridTable m_table;
    GridTable m_formatTable;
    QHash<QPair<int, int>, QColor> m_colours;  // (grid row, grid column) → colour of a failed check
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
    TextGridView *exportgrid = nullptr;
    QLineEdit *edexcelname = nullptr;
    QComboBox *cbsheetname = nullptr;
    QPushButton *btnImportToAdvGrid = nullptr;
    QPushButton *btnImportToDataBase = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_importing = false;  // rows are going in: the window stays open
};
