#pragma once

#include "reports/customerstatement.h"
#include "ui/listwindow.h"

#include <optional>

class QComboBox;
class QMenu;
struct Session;

// 对账单: the customer statement of a period, searched by words, printed on a statement
// template with the rows of the last search, exported, and opening a delivery note's editor
// on a double-click.
class TfrmRptSale11 : public ListWindow
{
    Q_OBJECT
public:
    explicit TfrmRptSale11(Session &session, QWidget *owner = nullptr);
    ~TfrmRptSale11() override;

protected:
    void firstShow() override;
    void search() override;

private:
    bool allowed(int permission);
    void sbprintClick();
    void sbexcelClick();
    void advgridDblClick();
    void ngridsettingClick();
    QString module() const;

    Session &m_session;
    // The last search as it was asked for: printing uses it unchanged, whatever the pickers
    // and words say now.
    std::optional<StatementRequest> l_QuerySQL;
    StatementResult m_result;
    QComboBox *edsearchcontent = nullptr;
    QMenu *pmmore = nullptr;
};
