#pragma once

#include "billdocument.h"
#include "billstore.h"
#include "billvaluelists.h"
#include "customerlist.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class GridCellDelegate;
class TextGridModel;
class TextGridView;
struct Session;

// The delivery-note editor: one bill at a time, new or stored, in view or edit mode. The
// header fields, the line grid over the bill document and the totals strip; every rule is
// the bill engine's (LineCalculator, BillStore, CustomerFill, …), the window only wires them.
class TfrmSaleBill : public QDialog
{
    Q_OBJECT
public:
    TfrmSaleBill(Session &session, QWidget *owner = nullptr);
    ~TfrmSaleBill() override;

    // "0" for a new bill, else the FInterID of the bill shown; an opener sets it before the
    // window shows.
    QString l_InterID = QStringLiteral("0");

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    enum class Mode { View, Edit };

    void buildTitleBar();
    void buildHeader();
    void buildGrid();
    void buildTotals();
    void buildMenus();
    QLabel *addLabel(int colId, const QString &caption);
    QLineEdit *addEdit(const QString &name);
    QComboBox *addCombo(const QString &name);

    // Runs a command; a database failure ends it with its message.
    void run(const std::function<void()> &command);
    bool allowed(int permission);

    void FormShow();
    void GetBillStatus();
    void LoadBill();
    bool SetMode(Mode mode);
    void setTitleMode(const QString &word);
    void ShowBillTitle();
    void UpdateTotals();
    void clearTotals();
    void headerToBill();
    int newBillRows() const;
    void billToHeader();
    QString headerText(const QString &key) const;
    void setHeaderText(const QString &key, const QString &text);
    QString proposedNumber() const;
    void showLines();
    void setInterId(const QString &id);

    // What the clerk can change (header texts and lines), to tell a changed note.
    QString editorState() const;
    void markUnchanged();
    bool isModified() const;
    // Asks whether a changed note in edit mode is saved first; false keeps it (取消, or the
    // save failed).
    bool mayLeaveBill();

    void spnewbillClick();
    void speditbillClick();
    void spsavebillClick();
    void ncopyClick();
    void sbpreviousClick();
    void sbnextClick();
    void showNeighbour(const QString &id, const QString &none);
    void statusCommand(BillCommand command);
    void sppreviewbillClick();
    void sbprintbillClick();
    void printCommand(bool preview);
    void N5Click();
    void gridSettingsClick();
    void saveWidthsClick();
    void exportClick();

    // Row commands of pmgrid and pmmore.
    bool rowCommandAllowed();
    void addRowClick();
    void deleteRowClick();
    void moveRowClick(bool up);
    void copyDownClick(bool wholeRow);

    // Customer field and its list.
    void loadCustomerList();
    void showCustomerList();
    void selectCustomerRow(int row);
    void edcsChange(const QString &text);
    bool edcsKeyDown(int key);
    void edcsExit();
    void takeCustomerRow(int row, bool toAddress);

    // Line grid.
    QString advgridCellValidate(int row, int column, const QString &text);
    void advgridAccepted(int row, int column);
    void moveRight(int row, int column);
    void goToCell(int row, const QString &field);
    // A new last line; false (with the message) when the note holds the most lines it may.
    bool appendRow();
    void LOADPRODUCTDROPDOWNDATA();
    void SELECTDROPDOWN(int row, int item);

    // Barcode field.
    void edtiaomaChange(const QString &text);
    void edtiaomaExit();
    void addProductLine(qint64 modelId);

    Session &m_session;
    BillDocument m_bill;
    bool b_IfEdit = true;
    bool m_shown = false;
    QString m_caption;
    QString m_unchangedState;
    // A field the cursor goes to when the cell being accepted asks for one (row, field).
    int m_pendingRow = -1;
    QString m_pendingField;

    QWidget *m_titleBar = nullptr;
    QLabel *aptitle = nullptr;
    QWidget *ptitle = nullptr;
    QGridLayout *m_headerGrid = nullptr;
    QHash<QString, QWidget *> m_headerFields;  // cqsalebill header column → control
    QList<QWidget *> m_block2, m_block3;
    QToolButton *sbmore = nullptr, *sbmore2 = nullptr;
    QLineEdit *edBillNo = nullptr, *edcs = nullptr, *edcsbianma = nullptr, *edtiaoma = nullptr, *edzbbillno = nullptr,
              *edcsaddress = nullptr, *edzhidan = nullptr, *eddayin = nullptr;
    QComboBox *edaddress = nullptr, *edyewuyuan = nullptr, *edpaystyle = nullptr, *edsiji = nullptr, *edchepai = nullptr;
    QDateEdit *eddate = nullptr;
    QLabel *lBillStatus = nullptr, *lzhidantime = nullptr, *ldayintime = nullptr;
    QLabel *ltiaoma = nullptr;
    QList<QWidget *> m_viewReadOnly, m_viewDisabled;

    TextGridView *advgrid = nullptr;
    TextGridModel *m_lines = nullptr;
    GridCellDelegate *m_cells = nullptr;

    TextGridView *advcsgrid = nullptr;
    GridTable m_customerTable;
    TextGridModel *m_customerModel = nullptr;
    QList<CustomerListItem> m_customers;
    bool m_settingCustomer = false;

    GridTable m_quickTable;
    TextGridModel *m_quickModel = nullptr;
    QList<QuickEntryItem> m_quickItems;
    bool m_quickLoaded = false;
    int m_customerFills = 0;  // customer fills run so far, so a save knows whether leaving edcs ran one

    QLabel *pqty = nullptr, *pamount = nullptr, *pweight = nullptr, *pdaxie = nullptr;
    QWidget *pweightparent = nullptr, *pdaxieparent = nullptr;
    QMenu *pmmore = nullptr, *pmgrid = nullptr;
};
