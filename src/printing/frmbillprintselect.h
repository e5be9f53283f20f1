#pragma once

#include "hiddenswitch.h"
#include "printselection.h"

#include "core/gridtable.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TextGridModel;
class TextGridView;
struct Session;

// 单据打印格式: the templates of one function, a price option, and print, preview or a PDF of
// one bill, several bills or a report's rows; also the way into template management and the
// designer. The caller sets the inputs before it shows the dialog modally.
class Tfrmbillprintselect : public QDialog
{
    Q_OBJECT
public:
    Tfrmbillprintselect(Session &session, QWidget *owner = nullptr);

    int l_GongnengID = PrintSelection::kDeliveryNotes;
    QString l_InterID;   // the one bill
    QString l_IDs;       // comma-separated bills: several bills, printed without preview
    ReportData l_Data;   // function 1001: the rows of the report, as the caller's window holds them
    int l_IfPreview = 0; // one bill: 0 print, 1 preview

    // The bill editor's 预览/打印 of a saved bill: the fixed template of
    // "使用指定打印模板打印送货单" without a dialog when one is set, else this dialog. Whether
    // anything was printed or previewed.
    static bool PrintFromEditor(Session &session, QWidget *parent, const QString &interId, bool preview);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void loadTemplates();
    std::optional<TemplateRow> selectedRow() const;
    void selectRow(int row);
    void btnyesClick();
    void btnpdfClick();
    void sbeditClick();
    void nnewClick();
    void neditClick();
    void ndeleteClick();
    void ndownloadClick();
    void nuploadClick();
    void noffsetClick();
    QString templateFile(const QString &name) const;
    bool allowed(int permission);
    QString functionName(int function);
    void run(const std::function<void()> &command);

    Session &m_session;
    bool m_printed = false;  // something was printed or previewed
    PrintSelection m_selection;
    HiddenSwitch l_Count;
    bool m_shown = false;
    QList<TemplateRow> m_rows;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
    QLabel *LCAPTION = nullptr;
    QComboBox *cbprint = nullptr;
    QCheckBox *cbshowdialog = nullptr, *cbautoclose = nullptr, *cbbackground = nullptr;
    QToolButton *sbedit = nullptr;
    QMenu *pm1 = nullptr;
};
