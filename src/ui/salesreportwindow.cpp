/*
 * Holds what the sales summary and detail windows share: filter combo boxes for the report's key
 * (plus a guige box for the product report), their drop-down lists filled from SalesSummary, the
 * trimmed filter texts read back, and a SalesReportTable put into the grid model with its number
 * columns and footer. The model points at m_result.table from construction on, so showResult moves
 * the new result into m_result before pointing the model at it again, and the destructor points
 * the model away before m_result is destroyed. firstShow runs list filling, the subclass's
 * opening() and search() inside one run call. Export first checks the report's export permission
 * and is logged only when it succeeded.
 */
#include "salesreportwindow.h"

#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/textlimits.h"
#include "gridexport.h"
#include "msg.h"
#include "session.h"
#include "textgridmodel.h"
#include "textgridview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QComboBox *filterBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert: confirming a typed filter does not add it to the box's list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A filter longer than any stored text finds nothing, and past SQLite's LIKE limit the
    // search would fail: the box takes what the longest field holds, as vordex-cli does.
    box->lineEdit()->setMaxLength(TextLimits::kNote);
    box->setMinimumWidth(150);
    return box;
}

QString boxName(SalesReport report)
{
    switch (report) {
    case SalesReport::Salesman: return QStringLiteral("edyewuyuan");
    case SalesReport::Driver: return QStringLiteral("edsiji");
    case SalesReport::Vehicle: return QStringLiteral("edchehao");
    case SalesReport::Product: return QStringLiteral("edxinghao");
    // Reports without a case of their own, Profit among them, use edcs.
    default: return QStringLiteral("edcs");
    }
}

}  // namespace

SalesReportWindow::SalesReportWindow(Session &session, SalesReport report, const QString &title, QWidget *owner)
    : ListWindow(title, owner), m_session(session), m_report(report)
{
    setWhatsThis(QStringLiteral("VNOTE"));
    m_model->setTable(&m_result.table);
    m_model->setFooterCaptionsCentred(true);
}

SalesReportWindow::~SalesReportWindow()
{
    m_model->setTable(&m_table);  // the result goes first
}

void SalesReportWindow::firstShow()
{
    run([this] {
        fillKeyLists();
        opening();
        search();
    });
}

void SalesReportWindow::addKeyFilters()
{
    const SalesReportInfo &info = SalesReportOf(m_report);
    m_key = filterBox(boxName(m_report));
    // Profit has no key filter: its box is disabled with placeholder text, and keyText() ignores
    // it.
    if (m_report == SalesReport::Profit) {
        addFilter(QStringLiteral("客户名称:"), m_key);
        m_key->setEnabled(false);
        m_key->setEditText(QStringLiteral("备用框(不可用)"));
        return;
    }
    addFilter(info.filterLabel + QLatin1Char(':'), m_key);
    // Only the product report gets the guige box; m_guige stays null for every other report and
    // each later use checks it.
    if (m_report != SalesReport::Product)
        return;
    m_guige = filterBox(QStringLiteral("edguige"));
    addFilter(QStringLiteral("规格:"), m_guige);
    // A typed product name narrows the guiges offered.
    connect(m_key->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString name = m_key->currentText().trimmed();
        // An emptied name leaves the guige list as it was.
        if (name.isEmpty())
            return;
        run([this, name] {
            const QString typed = m_guige->currentText();
            m_guige->clear();
            // Each finished edit of the name queries the database; run shows a failure and the
            // window stays usable.
            m_guige->addItems(SalesSummary(m_session.db, m_session.params).guigesOf(name));
            m_guige->setEditText(typed);
        });
    });
}

void SalesReportWindow::fillKeyLists()
{
    // Profit's disabled box gets no list.
    if (m_report == SalesReport::Profit)
        return;
    SalesSummary reports(m_session.db, m_session.params);
    // Clearing the box also drops its edit text, so the typed filter is read first and put back
    // after the new items.
    const QString typed = m_key->currentText();
    m_key->clear();
    m_key->addItems(reports.filterValues(SalesReportOf(m_report).keyField));
    m_key->setEditText(typed);
    if (m_guige) {
        const QString guige = m_guige->currentText();
        m_guige->clear();
        m_guige->addItems(reports.filterValues(QStringLiteral("fguige")));
        m_guige->setEditText(guige);
    }
}

QString SalesReportWindow::keyText() const
{
    return m_report == SalesReport::Profit ? QString() : m_key->currentText().trimmed();
}

QString SalesReportWindow::guigeText() const
{
    return m_guige ? m_guige->currentText().trimmed() : QString();
}

void SalesReportWindow::setKey(const QString &key, const QString &guige)
{
    m_key->setEditText(key);
    if (m_guige)
        m_guige->setEditText(guige);
}

void SalesReportWindow::showResult(SalesReportTable result)
{
    // setTable resets the model, which also drops any row colours of the previous result.
    m_result = std::move(result);
    m_model->setTable(&m_result.table);
    m_model->setNumericColumns(m_result.numericColumns);
    m_model->setFooter(m_result.footer);
    // Column settings are applied first; only the columns still visible afterwards are fitted to
    // their contents.
    advgrid->applyColumnSettings();
    for (int c = 0; c < m_result.table.columnCount(); ++c)
        if (!advgrid->isColumnHidden(c))
            advgrid->resizeColumnToContents(c);
}

bool SalesReportWindow::allowed(int permission)
{
    if (HasPermission(m_session.db, permission))
        return true;
    // The refusal uses the information icon; the caller just stops.
    Msg::info(this, PermissionRefusal());
    return false;
}

void SalesReportWindow::exportGrid(const QString &sheetName, const QString &module)
{
    if (!allowed(SalesReportOf(m_report).exportPermission))
        return;
    auto *button = findChild<QToolButton *>(QStringLiteral("sbexcel"));
    // The export button stays disabled while the export runs; the scope guard enables it again on
    // every way out of this method, a thrown exception included.
    button->setEnabled(false);
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    TSAVEGRID record{QString(), sheetName};
    // The export is logged only when ExportGridToSpreadsheet reports success.
    if (ExportGridToSpreadsheet(advgrid, record, this))
        LogOperation(m_session.db, module, QStringLiteral("导出"), QStringLiteral("报表数据导出"));
}
