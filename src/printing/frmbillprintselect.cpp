/*
 * Lets the user pick a print template for the function in l_GongnengID and a price option, then
 * print, preview or export a PDF of the bills or report rows the caller set before showing the
 * dialog. On first show FormShow copies the caller's inputs into m_selection. m_selection supplies
 * the template rows, the remembered choices, the prepared documents and the printer. loadTemplates
 * turns the rows into m_table behind the grid's model, and selectedRow maps the grid's selection
 * back to m_rows. Template management goes through TemplateStore and the add/edit dialog, after
 * which the list is reloaded; PrintFromEditor skips the dialog when a fixed template is set.
 */
#include "frmbillprintselect.h"

#include "frmaddprintmodule.h"
#include "frmprinteroffset.h"
#include "frmprintpreview.h"
#include "frmreportdesign.h"
#include "pdfprinttarget.h"
#include "ui/session.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "ui/dialogbutton.h"
#include "ui/filedialog.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matches the five columns loadTemplates builds, so ColName (3) is the template name
// column that selectRow makes current.
enum Column { ColNumber, ColId, ColFunction, ColName, ColDescription };

const QString kChooseTemplate = QStringLiteral("请选择一个打印模板！");

} // namespace

Tfrmbillprintselect::Tfrmbillprintselect(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session),
      m_selection(session.db, session.params, session.appFolder)
{
    setObjectName(QStringLiteral("frmbillprintselect"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("单据打印格式"));
    resize(700, 440);

    LCAPTION = new QLabel(QStringLiteral("选择单据打印格式"), this);
    LCAPTION->setObjectName(QStringLiteral("LCAPTION"));
    LCAPTION->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #1f3b5c; padding: 6px 2px;"));
    // The filter lets eventFilter count double-clicks on the caption, which is how the hidden 设计
    // button is toggled.
    LCAPTION->installEventFilter(this);

    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrid->verticalHeader()->hide();
    // Row height follows the font: the font height plus 6 pixels, but never less than 18.
    advgrid->verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 6));
    advgrid->horizontalHeader()->setStretchLastSection(true);
    advgrid->horizontalHeader()->setSectionsMovable(false);
    // Double-clicking a row does the same as the 确定打印 button.
    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { btnyesClick(); }); });

    cbprint = new QComboBox(this);
    cbprint->setObjectName(QStringLiteral("cbprint"));
    cbprint->addItems(PrintChoices::priceOptionTexts());
    cbprint->setMinimumWidth(170);
    cbshowdialog = new QCheckBox(QStringLiteral("打印时显示打印机选择框"), this);
    cbshowdialog->setObjectName(QStringLiteral("cbshowdialog"));
    cbautoclose = new QCheckBox(QStringLiteral("打印完毕自动关闭本窗口"), this);
    cbautoclose->setObjectName(QStringLiteral("cbautoclose"));

    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("选项:"), this));
    options->addWidget(cbprint);
    options->addSpacing(16);
    options->addWidget(cbshowdialog);
    options->addSpacing(8);
    options->addWidget(cbautoclose);
    options->addStretch(1);

    auto *sbnew = new QToolButton(this);
    sbnew->setObjectName(QStringLiteral("sbnew"));
    sbnew->setText(QStringLiteral("管理"));
    sbnew->setToolTip(QStringLiteral("增加删除打印模板(系统管理员专用)"));
    sbnew->setMinimumWidth(64);
    sbedit = new QToolButton(this);
    sbedit->setObjectName(QStringLiteral("sbedit"));
    sbedit->setText(QStringLiteral("设计"));
    sbedit->setMinimumWidth(64);
    // Stays hidden until it is revealed through the caption double-clicks handled in eventFilter.
    sbedit->setVisible(false);
    cbbackground = new QCheckBox(QStringLiteral("连同背景输出"), this);
    cbbackground->setObjectName(QStringLiteral("cbbackground"));
    cbbackground->setToolTip(QStringLiteral("导出PDF时连同模板的背景图片（空白单据）一起输出；打印到纸上从不带背景"));
    auto *btnpdf = DialogButton(this, "btnpdf", QStringLiteral("导出PDF"));
    auto *btnyes = new QPushButton(QStringLiteral("确定打印 (&S)"), this);
    btnyes->setObjectName(QStringLiteral("btnyes"));
    btnyes->setDefault(true);
    btnyes->setMinimumWidth(110);
    auto *sbclose = DialogButton(this, "sbclose", QStringLiteral("关闭"));

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    // Table of the management menu's entries. An entry with a null name becomes a separator, and
    // every other entry connects its action to its member function through run.
    const struct
    {
        const char *name, *text;
        void (Tfrmbillprintselect::*click)();
    } items[] = {
        {"nnew", "新增打印模板", &Tfrmbillprintselect::nnewClick},
        {"nedit", "编辑选中的打印模板", &Tfrmbillprintselect::neditClick},
        {"ndelete", "删除选中的打印模板", &Tfrmbillprintselect::ndeleteClick},
        {nullptr, nullptr, nullptr},
        {"ndownload", "提取选中模板", &Tfrmbillprintselect::ndownloadClick},
        {"nupload", "加载模板(覆盖选中模板)", &Tfrmbillprintselect::nuploadClick},
        {nullptr, nullptr, nullptr},
        {"noffset", "打印机偏移校正", &Tfrmbillprintselect::noffsetClick},
    };
    for (const auto &item : items) {
        if (!item.name) {
            pm1->addSeparator();
            continue;
        }
        QAction *a = pm1->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        // The member pointer is captured by value for each action, so each action calls its own
        // handler even though the loop variable moves on.
        connect(a, &QAction::triggered, this, [this, click = item.click] { run([this, click] { (this->*click)(); }); });
    }
    // The menu pops up at the mouse pointer rather than under the button.
    connect(sbnew, &QToolButton::clicked, this, [this] { pm1->popup(QCursor::pos()); });
    connect(sbedit, &QToolButton::clicked, this, [this] { run([this] { sbeditClick(); }); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { run([this] { btnpdfClick(); }); });
    connect(btnyes, &QPushButton::clicked, this, [this] { run([this] { btnyesClick(); }); });
    connect(sbclose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbnew);
    buttons->addWidget(sbedit);
    buttons->addStretch(1);
    buttons->addWidget(cbbackground);
    buttons->addWidget(btnpdf);
    buttons->addWidget(btnyes);
    buttons->addWidget(sbclose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addWidget(LCAPTION);
    layout->addWidget(advgrid, 1);
    layout->addLayout(options);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

// Every user command passes through here: a DatabaseError thrown anywhere inside command is shown
// as an error message and ends that command. Other exception types are not caught here.
void Tfrmbillprintselect::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

// Checks the given permission against the database; on refusal the user is told why, and the
// caller must stop when this returns false.
bool Tfrmbillprintselect::allowed(int permission)
{
    if (HasPermission(m_session.db, permission))
        return true;
    Msg::info(this, PermissionRefusal());
    return false;
}

void Tfrmbillprintselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow needs the caller's inputs, which are set after construction but before showing, so
    // it runs on the first show only; later shows keep the grid as it is.
    if (!m_shown) {
        m_shown = true;
        run([this] { FormShow(); });
    }
}

bool Tfrmbillprintselect::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed. l_Count decides when enough double-clicks have been seen, and
    // each time it does, the 设计 button flips between hidden and shown.
    if (watched == LCAPTION && event->type() == QEvent::MouseButtonDblClick && l_Count.doubleClicked())
        sbedit->setVisible(!sbedit->isVisible());
    return QDialog::eventFilter(watched, event);
}

void Tfrmbillprintselect::FormShow()
{
    // Restarts the double-click count so that each showing begins afresh.
    l_Count.reset();
    m_selection.function = l_GongnengID;
    m_selection.interId = l_InterID;
    m_selection.ids = l_IDs;
    m_selection.reportRows = l_Data;
    loadTemplates();
    const PrintChoices choices = m_selection.remembered();
    cbautoclose->setChecked(choices.autoClose);
    cbshowdialog->setChecked(choices.showDialog);
    // The price option starts at the first entry and takes the remembered one only for delivery
    // notes, so other functions always start at index 0.
    cbprint->setCurrentIndex(0);
    if (m_selection.deliveryNotes()) {
        cbprint->setCurrentIndex(choices.priceOption);
        advgrid->setFocus();
    }
    // initialRow picks the row from the loaded rows and the remembered choices; selectRow ignores
    // an out-of-range result, which leaves nothing selected.
    selectRow(PrintSelection::initialRow(m_rows, choices, m_selection.deliveryNotes()));
}

void Tfrmbillprintselect::loadTemplates()
{
    m_rows = m_selection.templates();
    // Delivery notes get a narrower number column, 22 pixels against 30.
    const int numberWidth = l_GongnengID == PrintSelection::kDeliveryNotes ? 22 : 30;
    // The id and function columns have width 0, so they are carried in the table but not seen.
    m_table = GridTable({FixedColumn(QStringLiteral("FNO"), QString(), numberWidth, 0),
                         FixedColumn(QStringLiteral("FITEMID"), QStringLiteral("FItemID"), 0),
                         FixedColumn(QStringLiteral("FGONGNENGID"), QStringLiteral("FGongnengID"), 0),
                         FixedColumn(QStringLiteral("FFILENAME"), QStringLiteral("打印模板名称"), 230),
                         FixedColumn(QStringLiteral("FDESCRIPTION"), QStringLiteral("说明"), 300)});
    // The number column counts from 1, so row 0 shows "1".
    for (int r = 0; r < m_rows.size(); ++r)
        m_table.appendRow({QString::number(r + 1), QString::number(m_rows[r].id), QString::number(m_rows[r].function),
                           m_rows[r].name, m_rows[r].description});
    // The model is created once; on later reloads it is pointed at the rebuilt m_table, so the
    // view keeps the same model object.
    if (!m_model) {
        m_model = new TextGridModel(&m_table, this);
        advgrid->setModel(m_model);
    } else {
        m_model->setTable(&m_table);
    }
    // Column settings are reapplied after each reload, and the last column is set to stretch again
    // after them so the description fills the remaining width.
    advgrid->applyColumnSettings();
    advgrid->horizontalHeader()->setStretchLastSection(true);
}

void Tfrmbillprintselect::selectRow(int row)
{
    // A negative row or one past the end, as from an empty list, is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    advgrid->selectRow(row);
    // Making the name cell current keeps keyboard navigation on the selected row.
    advgrid->setCurrentIndex(m_model->index(row, ColName));
}

std::optional<TemplateRow> Tfrmbillprintselect::selectedRow() const
{
    // With no selection model yet, before any model is set, the result counts as no selection.
    const QModelIndexList rows = advgrid->selectionModel() ? advgrid->selectionModel()->selectedRows() : QModelIndexList();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

QString Tfrmbillprintselect::functionName(int function)
{
    // Scans the stored functions for the id. An unknown id gives an empty string, which the add
    // dialog then receives as its preselected function.
    for (const auto &f : TemplateStore(m_session.db, m_session.appFolder).functions())
        if (f.first == function)
            return f.second;
    return {};
}

void Tfrmbillprintselect::btnyesClick()
{
    const std::optional<TemplateRow> row = selectedRow();
    // A row with id 0 or a blank name cannot be printed and is refused with the same message as no
    // selection.
    if (!row || row->id == 0 || row->name.trimmed().isEmpty()) {
        Msg::warning(this, kChooseTemplate);
        return;
    }
    // A combo with no current item (index -1) falls back to the first price option.
    if (cbprint->currentIndex() < 0)
        cbprint->setCurrentIndex(0);
    const int option = cbprint->currentIndex();
    PrintOutcome outcome;
    // prepare builds the document from the trimmed template name and the price option; when it
    // returns nothing, outcome holds the reason, which is shown.
    const std::optional<PrintDocument> document = m_selection.prepare(row->name.trimmed(), option, outcome);
    if (!document) {
        ShowPrintOutcome(this, outcome);
        return;
    }
    // Several bills means more than one bill from the selection, or any non-blank l_IDs; for
    // example, l_IDs "12,15" counts as several even when bills() returns one.
    const bool several = m_selection.bills().size() > 1 || !l_IDs.trimmed().isEmpty();
    // Preview is offered only for a single bill; the preview's print action prints the same
    // document and reports whether printing succeeded.
    if (l_IfPreview == 1 && !several) {
        TfrmPrintPreview preview(*document, this);
        preview.onPrint = [&] {
            const PrintOutcome printed = PrintOnPaper(&preview, m_selection.printer(), m_session.params, *document, cbshowdialog->isChecked());
            ShowPrintOutcome(&preview, printed);
            return printed.done;
        };
        preview.exec();
    } else {
        // With several bills the printer selection dialog is never shown, whatever cbshowdialog
        // says.
        outcome = PrintOnPaper(this, m_selection.printer(), m_session.params, *document, !several && cbshowdialog->isChecked());
        if (!outcome.done) {
            ShowPrintOutcome(this, outcome);
            return;
        }
    }
    // Also reached after a preview, whether or not the user printed from it, so m_printed and the
    // remembered choices count a preview as done.
    m_printed = true;
    m_selection.remember(row->name.trimmed(), option, cbautoclose->isChecked(), cbshowdialog->isChecked());
    if (cbautoclose->isChecked())
        accept();
}

void Tfrmbillprintselect::btnpdfClick()
{
    const std::optional<TemplateRow> row = selectedRow();
    // Unlike printing, a row with id 0 is accepted here as long as its name is not blank.
    if (!row || row->name.trimmed().isEmpty()) {
        Msg::warning(this, kChooseTemplate);
        return;
    }
    if (cbprint->currentIndex() < 0)
        cbprint->setCurrentIndex(0);
    PrintOutcome outcome;
    const std::optional<PrintDocument> document = m_selection.prepare(row->name.trimmed(), cbprint->currentIndex(), outcome);
    if (!document) {
        ShowPrintOutcome(this, outcome);
        return;
    }
    // The suggested file name comes from the selection and the untrimmed template name.
    const QString file = FileDialog::saveFile(this, QStringLiteral("PDF文件|*.pdf"), QStringLiteral("pdf"), m_selection.pdfFileName(row->name));
    if (file.isEmpty())
        return;
    if (QFileInfo::exists(file) && !Msg::question(this, QStringLiteral("文件【%1】已存在，要覆盖它吗？").arg(file)))
        return;
    // The PDF's title is the chosen file name without its last extension, e.g. "bill.2024.pdf"
    // gives "bill.2024".
    PdfPrintTarget target(file, QFileInfo(file).completeBaseName());
    target.setWithBackground(cbbackground->isChecked());
    outcome = m_selection.printer().output(*document, target);
    if (!outcome.done) {
        ShowPrintOutcome(this, outcome);
        return;
    }
    // The log records the first bill's number from cqsalebill when there are bills, otherwise the
    // template name; the log kind is the delivery-note caption or 对账单.
    const QStringList bills = m_selection.bills();
    LogOperation(m_session.db, m_selection.deliveryNotes() ? m_session.params.deliveryNoteCaption() : QStringLiteral("对账单"),
                 QStringLiteral("导出PDF"),
                 bills.isEmpty() ? row->name : SelectValue(m_session.db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"),
                                                           Where(QStringLiteral("FInterID=?"), {bills.first().toLongLong()})));
    Msg::info(this, QStringLiteral("已导出PDF文件：%1").arg(file));
}

void Tfrmbillprintselect::sbeditClick()
{
    // Needs permission 0. The template is first refreshed from the store into a cache file, and
    // the designer works on that file through its folder and file name.
    if (!allowed(0))
        return;
    const std::optional<TemplateRow> row = selectedRow();
    if (!row || row->id == 0 || row->name.trimmed().isEmpty()) {
        Msg::warning(this, kChooseTemplate);
        return;
    }
    TemplateStore store(m_session.db, m_session.appFolder);
    const QString name = row->name.trimmed();
    const QString path = store.refreshCache(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Msg::warning(this, QStringLiteral("此打印模板不存在，请检查！"));
        return;
    }
    TReportDesignForm designer(m_session, this);
    designer.l_FileName = QFileInfo(path).fileName();
    // The designer takes the folder, with a trailing slash, separately from the file name.
    designer.l_FilePath = QFileInfo(path).absolutePath() + QLatin1Char('/');
    designer.l_GongnengID = row->function;
    const QStringList bills = m_selection.bills();
    // The first bill, if any, is used for the designer's preview; value(0) gives an empty string
    // when there is none.
    designer.l_PreviewInterID = bills.value(0);
    designer.l_PreviewData = l_Data;
    designer.exec();
    // Whatever the designer last saved becomes the stored template.
    store.StoreTemplate(name, path);
}

void Tfrmbillprintselect::nnewClick()
{
    if (!allowed(0))
        return;
    TfrmAddPrintModule dialog(m_session, this);
    dialog.l_IFNEW = true;
    dialog.l_GongnengName = functionName(l_GongnengID);
    dialog.exec();
    // The list is reloaded only when the dialog reports success and a function is set. The new
    // template is found by the name the dialog saved; if several rows share that name, the last
    // one ends up selected.
    if (dialog.l_IFOK && l_GongnengID != 0) {
        loadTemplates();
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].name == dialog.l_ModuleName)
                selectRow(r);
    }
}

void Tfrmbillprintselect::neditClick()
{
    if (!allowed(0))
        return;
    const std::optional<TemplateRow> row = selectedRow();
    if (!row) {
        Msg::warning(this, QStringLiteral("请选中一个打印模板，再使用编辑功能！"));
        return;
    }
    TfrmAddPrintModule dialog(m_session, this);
    dialog.l_IFNEW = false;
    dialog.l_ItemID = row->id;
    dialog.l_ModuleName = row->name;
    dialog.l_GongnengName = functionName(row->function);
    // The description is not part of TemplateRow, so it is read from cq_doc_template by the row's
    // id.
    dialog.l_Description = SelectValue(m_session.db, QStringLiteral("cq_doc_template"), QStringLiteral("FDescription"),
                                       Where(QStringLiteral("FItemID=?"), {row->id}));
    dialog.exec();
    if (dialog.l_IFOK) {
        loadTemplates();
        // The template just edited stays selected, under its new name if it got one.
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].id == row->id)
                selectRow(r);
    }
}

void Tfrmbillprintselect::ndeleteClick()
{
    if (!allowed(0))
        return;
    const std::optional<TemplateRow> row = selectedRow();
    if (!row) {
        Msg::warning(this, QStringLiteral("请选中一个打印模板，再使用删除功能！"));
        return;
    }
    if (!Msg::question(this, QStringLiteral("确实要删除打印模板【%1】吗？").arg(row->name)))
        return;
    TemplateStore(m_session.db, m_session.appFolder).deleteTemplate(row->id);
    LogOperation(m_session.db, QStringLiteral("删除打印模板"), QStringLiteral("模板相关"), row->name);
    // After a delete the list reloads and the first row is selected, or nothing when the list is
    // now empty.
    loadTemplates();
    selectRow(0);
}

// Where the dialogs of 提取 and 加载 start: the template's file in the template folder.
QString Tfrmbillprintselect::templateFile(const QString &name) const
{
    // For example, name " A1 " with appFolder "/app/" gives "/app/template/A1.grf"; appFolder must
    // end with a separator for this to form a path.
    return m_session.appFolder + QStringLiteral("template/") + name.trimmed() + QStringLiteral(".grf");
}

void Tfrmbillprintselect::ndownloadClick()
{
    const std::optional<TemplateRow> row = selectedRow();
    if (!row)
        return;
    const QString file = FileDialog::saveFile(this, QStringLiteral("打印模板|*.grf"), QStringLiteral("grf"), templateFile(row->name));
    if (file.isEmpty())
        return;
    if (QFileInfo::exists(file) && !Msg::question(this, QStringLiteral("模板文件已存在，下载将覆盖原模板文件，继续吗？")))
        return;
    // exportFile returns an empty string on success, or else the message to show.
    const QString refusal = TemplateStore(m_session.db, m_session.appFolder).exportFile(row->name.trimmed(), file);
    if (!refusal.isEmpty()) {
        Msg::warning(this, refusal);
        return;
    }
    Msg::info(this, QStringLiteral("提取成功！"));
    LogOperation(m_session.db, QStringLiteral("提取打印模板"), QStringLiteral("模板相关"));
}

void Tfrmbillprintselect::nuploadClick()
{
    const std::optional<TemplateRow> row = selectedRow();
    if (!row)
        return;
    const QString file = FileDialog::openFile(this, QStringLiteral("打印模板|*.grf"), QStringLiteral("grf"), templateFile(row->name));
    // A choice that is not a regular file is dropped without a message.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (!Msg::question(this, QStringLiteral("加载将覆盖数据库原有的模板，是否要加载并覆盖模板【%1】？").arg(row->name)))
        return;
    // importFile replaces the stored template of the selected name with the chosen file; a
    // non-empty result is the reason it refused.
    const QString refusal = TemplateStore(m_session.db, m_session.appFolder).importFile(row->name.trimmed(), file);
    if (!refusal.isEmpty()) {
        Msg::warning(this, refusal);
        return;
    }
    Msg::info(this, QStringLiteral("加载成功！"));
    LogOperation(m_session.db, QStringLiteral("加载模板"), QStringLiteral("模板相关"));
}

void Tfrmbillprintselect::noffsetClick()
{
    // The offset dialog works on the selection's printer and the session parameters.
    TfrmPrinterOffset dialog(m_selection.printer(), m_session.params, this);
    dialog.exec();
}

// When no fixed template is set, the dialog opens for delivery notes on this one bill, and the
// result is whether it printed or previewed. Otherwise the fixed template is prepared for the bill
// straight away.
bool Tfrmbillprintselect::PrintFromEditor(Session &session, QWidget *parent, const QString &interId, bool preview)
{
    BillPrinter printer(session.db, session.params, session.appFolder);
    const QString fixed = printer.fixedTemplate();
    if (fixed.isEmpty()) {
        Tfrmbillprintselect dialog(session, parent);
        dialog.l_GongnengID = PrintSelection::kDeliveryNotes;
        dialog.l_InterID = interId;
        dialog.l_IfPreview = preview ? 1 : 0;
        dialog.exec();
        return dialog.m_printed;
    }
    PrintJob job;
    job.templateName = fixed;
    job.interIds = {interId};
    job.caller = PrintCaller::Editor;
    PrintOutcome outcome;
    const std::optional<PrintDocument> document = printer.prepare(job, outcome);
    if (!document) {
        ShowPrintOutcome(parent, outcome);
        return false;
    }
    if (preview) {
        TfrmPrintPreview window(*document, parent);
        // Opening the preview counts as success, whether or not the user prints from it.
        window.onPrint = [&] {
            const PrintOutcome printed = PrintOnPaper(&window, printer, session.params, *document, false);
            ShowPrintOutcome(&window, printed);
            return printed.done;
        };
        window.exec();
        return true;
    }
    // Printing straight from the editor never shows the printer selection dialog.
    const PrintOutcome printed = PrintOnPaper(parent, printer, session.params, *document, false);
    ShowPrintOutcome(parent, printed);
    return printed.done;
}
