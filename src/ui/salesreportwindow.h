#pragma once

#include "reports/salessummary.h"
#include "ui/listwindow.h"

class QComboBox;
class QToolButton;
struct Session;

// What the sales summaries and their details share: the filter boxes of their key with the
// lists offered in them, the result in the grid with its footer, the export under the
// report's permission.
class SalesReportWindow : public ListWindow
{
    Q_OBJECT
public:
    SalesReportWindow(Session &session, SalesReport report, const QString &title, QWidget *owner);
    ~SalesReportWindow() override;

    SalesReport report() const { return m_report; }
    const SalesReportTable &result() const { return m_result; }

protected:
    // On first showing: the lists filled, opening() sets the dates and boxes, then the search.
    void firstShow() override;
    virtual void opening() = 0;

    // The key's box(es): edcs, edxinghao and edguige, edyewuyuan, edsiji or edchehao; the
    // profit table's box is a disabled spare.
    void addKeyFilters();
    void fillKeyLists();
    QString keyText() const;
    QString guigeText() const;
    void setKey(const QString &key, const QString &guige);
    QComboBox *keyBox() const { return m_key; }

    // Shows a result: its rows, number columns and footer, columns fitted to their contents.
    void showResult(SalesReportTable result);
    // 导出 under the report's export permission, logged under module.
    void exportGrid(const QString &sheetName, const QString &module);
    bool allowed(int permission);

    Session &m_session;
    SalesReport m_report;
    SalesReportTable m_result;

private:
    QComboBox *m_key = nullptr;
    QComboBox *m_guige = nullptr;
};
