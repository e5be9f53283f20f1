/*
 * The delivery-note editor: a header of fields, a line grid and a totals strip over one
 * BillDocument, m_bill. The constructor builds the widgets, and the first showEvent loads the bill
 * named by l_InterID, where "0" is a new one. m_headerFields maps cqsalebill columns to header
 * widgets; headerToBill and billToHeader copy between them and m_bill, which the grid model shows.
 * b_IfEdit switches view and edit, and an editorState snapshot compared with m_unchangedState
 * decides whether leaving asks to save. Cell commits go through LineCalculator. Products from the
 * picker or the barcode field arrive as posted BillAddProductEvent and become lines in
 * addProductLine.
 */
#include "frmsalebill.h"

#include "ui/gridexport.h"

#include "barcodeentry.h"
#include "billaddproductevent.h"
#include "billnumbering.h"
#include "billtitlesettings.h"
#include "billtotals.h"
#include "customerfill.h"
#include "frmcustomerselect.h"
#include "frmproductselect.h"
#include "frmtitlesetting.h"
#include "linecalculator.h"
#include "quickentryfill.h"
#include "ui/session.h"
#include "printing/frmbillprintselect.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/gridsettings.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/settings.h"
#include "ui/frmgridsetting.h"
#include "ui/gridlayoutsave.h"
#include "ui/titlebar.h"
#include "ui/functionwindow.h"
#include "ui/gridcelldelegate.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The status shown on new and copied notes before any print.
const QString kNotPrinted = QStringLiteral("未打印");

// Columns of the customer list and of the quick-entry drop-down.
enum CustomerColumn { CsNumber, CsId, CsCode, CsName, CsPhone, CsAddress, CsPinyin };
// Both enums are column indices: they must follow the column order of m_customerTable and
// m_quickTable built in buildGrid.
enum QuickColumn { QkId, QkImage, QkCode, QkInitials, QkDescription, QkName, QkSpec };

// Columns narrower than this are passed over by Enter.
constexpr int kNarrowColumn = 5;

// The small chevron of the customer field's drop button.
QIcon dropIcon()
{
    // A transparent 16 by 16 pixmap with a small filled downward triangle.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0x5a, 0x68));
    painter.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
    return QIcon(pixmap);
}

bool isEnter(const QKeyEvent *key)
{
    // Both the main Return key and the keypad Enter count.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TfrmSaleBill::TfrmSaleBill(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("frmSaleBill"));
    MarkFunctionWindow(this);
    m_caption = session.params.deliveryNoteCaption();
    setWindowTitle(m_caption);
    setMinimumSize(900, 550);
    // The owner's screen when there is one, else the primary screen.
    const QRect screen = owner && owner->screen() ? owner->screen()->availableGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    // 92% of the width and 90% of the height, bounded. Example: a 1920 by 1040 area gives 1766 and
    // 936, capped to 1360 by 860.
    resize(qBound(900, screen.width() * 92 / 100, 1360), qBound(550, screen.height() * 90 / 100, 860));
    setStyleSheet(QStringLiteral(
        "TfrmSaleBill { background: #f2f4f7; }"
        "QLineEdit, QComboBox, QDateEdit { min-height: 24px; }"
        "QLineEdit[readOnly=\"true\"] { background: #f0f0f0; }"
        "QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { color: #303030; background: #f0f0f0; }"));

    // m_bill takes its columns from the cqsalebill grid settings before buildGrid builds a model
    // over it.
    m_bill = BillDocument(GridColumns(session.db, QStringLiteral("cqsalebill")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTitleBar();
    buildHeader();
    buildGrid();
    buildTotals();
    buildMenus();
    // Tab from the last memo field goes into the line grid.
    QWidget::setTabOrder(ptitle->findChild<QLineEdit *>(QStringLiteral("edmemo5")), advgrid);
    layout->addWidget(m_titleBar);
    layout->addWidget(ptitle);
    auto *gridFrame = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(gridFrame);
    gridLayout->setContentsMargins(8, 6, 8, 0);
    gridLayout->addWidget(advgrid);
    layout->addWidget(gridFrame, 1);
    layout->addWidget(findChild<QWidget *>(QStringLiteral("apbottom")));

    // Each shortcut clicks its title button, so permission checks and error boxes are the same as
    // for a mouse click.
    const auto key = [this](Qt::Key k, const std::function<void()> &what) {
        connect(new QShortcut(QKeySequence(k), this), &QShortcut::activated, this, what);
    };
    key(Qt::Key_F2, [this] { findChild<QToolButton *>(QStringLiteral("spnewbill"))->click(); });
    key(Qt::Key_F3, [this] { findChild<QToolButton *>(QStringLiteral("spsavebill"))->click(); });
    key(Qt::Key_F7, [this] { findChild<QToolButton *>(QStringLiteral("sppreviewbill"))->click(); });
    key(Qt::Key_F8, [this] { findChild<QToolButton *>(QStringLiteral("sbprintbill"))->click(); });
    key(Qt::Key_F9, [this] {
        // F9 does nothing while barcode entry is off and the field is hidden.
        if (edtiaoma->isVisible())
            edtiaoma->setFocus(Qt::ShortcutFocusReason);
    });

    // What the window shows whatever bill it holds; the bill itself comes when it shows.
    ShowBillTitle();
    // Only a default date here; FormShow loads the bill or sets up a new one.
    eddate->setDate(QDate::currentDate());
    // Panel "1" folds block 2. Block 3 shows only when block 2 does and Panel2 is "2". Example:
    // Panel "2" with Panel2 "1" shows block 2 and hides block 3.
    const bool block2 = ReadSetting(session.appFolder, Setting::SaleBillPanel) != QLatin1String("1");
    const bool block3 = block2 && ReadSetting(session.appFolder, Setting::SaleBillPanel2) == QLatin1String("2");
    for (QWidget *w : m_block2)
        w->setVisible(block2);
    for (QWidget *w : m_block3)
        w->setVisible(block3);
    sbmore->setArrowType(block2 ? Qt::UpArrow : Qt::DownArrow);
    sbmore2->setArrowType(block3 ? Qt::UpArrow : Qt::DownArrow);
    // No catch here, so a DatabaseError reading the lists leaves the constructor.
    const HeaderLists lists = BillValueLists(session.db, session.params).headerLists();
    edyewuyuan->addItems(lists.salespeople);
    edpaystyle->addItems(lists.paymentStyles);
    edsiji->addItems(lists.drivers);
    edchepai->addItems(lists.plates);
    // An index of -1 leaves each combo empty instead of showing its first remembered value.
    for (QComboBox *c : {edyewuyuan, edpaystyle, edsiji, edchepai, edaddress})
        c->setCurrentIndex(-1);
    pweightparent->setVisible(session.params[QStringLiteral("是否显示重量合计")] == QLatin1String("1"));
    pdaxieparent->setVisible(session.params[QStringLiteral("显示大写")] == QLatin1String("1"));
    const bool barcode = BarcodeEntry(session.db, session.params).enabled();
    edtiaoma->setVisible(barcode);
    ltiaoma->setVisible(barcode);
    edzhidan->setText(session.db.currentUser().name);
    // The customer list is read here, in the constructor.
    loadCustomerList();
}

TfrmSaleBill::~TfrmSaleBill()
{
    // The grids are child widgets and outlive the tables they show, which are members: let
    // them forget the tables before those go.
    for (TextGridModel *model : {m_lines, m_customerModel, m_quickModel})
        if (model)
            model->setTable(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Building the window

void TfrmSaleBill::buildTitleBar()
{
    // The title bar: the caption with the mode, under it when the bill was made and printed,
    // and the command buttons on the right.
    m_titleBar = new QWidget(this);
    // The object names tie into the style sheet selectors set just below.
    m_titleBar->setObjectName(QStringLiteral("aptitlebar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(56);
    m_titleBar->setStyleSheet(TitleBarStyle(QStringLiteral("aptitlebar"), QStringLiteral("aptitle"))
                              + QStringLiteral("#aptitle { font-size: 15pt; }"
                                               "#aptimes QLabel { color: #d6e2f2; font-size: 9pt; }"
                                               "#aptitlebar QToolButton { padding: 4px 9px; font-size: 10pt; }"
                                               "#aptitlebar QToolButton:pressed { background: rgba(0,0,0,40); }"));
    auto *bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(14, 4, 8, 4);
    auto *captionBox = new QVBoxLayout;
    captionBox->setSpacing(0);
    aptitle = new QLabel(m_titleBar);
    aptitle->setObjectName(QStringLiteral("aptitle"));
    captionBox->addWidget(aptitle);
    auto *times = new QWidget(m_titleBar);
    times->setObjectName(QStringLiteral("aptimes"));
    auto *timeRow = new QHBoxLayout(times);
    timeRow->setContentsMargins(2, 0, 0, 0);
    timeRow->setSpacing(4);
    // Both labels are built by one loop through pointers to the two members.
    for (QLabel **time : {&lzhidantime, &ldayintime}) {
        const bool made = time == &lzhidantime;
        timeRow->addWidget(new QLabel(made ? QStringLiteral("制单时间:") : QStringLiteral("打印时间:"), times));
        *time = new QLabel(times);
        (*time)->setObjectName(made ? QStringLiteral("lzhidantime") : QStringLiteral("ldayintime"));
        (*time)->setMinimumWidth(made ? 130 : 0);
        timeRow->addWidget(*time);
    }
    timeRow->addStretch(1);
    captionBox->addWidget(times);
    bar->addLayout(captionBox);
    bar->addStretch(1);
    auto *aptitlechild = new QWidget(m_titleBar);
    aptitlechild->setObjectName(QStringLiteral("aptitlechild"));
    auto *buttons = new QHBoxLayout(aptitlechild);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    bar->addWidget(aptitlechild, 0, Qt::AlignVCenter);

    // Wraps a member function in run(), so its DatabaseError becomes a message box.
    const auto command = [this](void (TfrmSaleBill::*f)()) { return [this, f] { run([this, f] { (this->*f)(); }); }; };
    // Entries without a member are wired separately below: 签回 through statusCommand, 更多... to its
    // menu, 关闭 to close.
    const struct
    {
        const char *name, *caption;
        void (TfrmSaleBill::*click)();
    } items[] = {
        {"spnewbill", "新增F2", &TfrmSaleBill::spnewbillClick},
        {"speditbill", "修改", &TfrmSaleBill::speditbillClick},
        {"spsavebill", "保存F3", &TfrmSaleBill::spsavebillClick},
        {"sppreviewbill", "预览F7", &TfrmSaleBill::sppreviewbillClick},
        {"sbprintbill", "打印F8", &TfrmSaleBill::sbprintbillClick},
        {"sbqianhui", "签回", nullptr},
        {"sbprevious", "上一张", &TfrmSaleBill::sbpreviousClick},
        {"sbnext", "下一张", &TfrmSaleBill::sbnextClick},
        {"spmore", "更多...", nullptr},
        {"spclose", "关闭", nullptr},
    };
    for (const auto &item : items) {
        auto *b = new QToolButton(aptitlechild);
        b->setObjectName(QString::fromLatin1(item.name));
        b->setText(QString::fromUtf8(item.caption));
        // No focus, so a click leaves the focus where it is. The customer field's focus-out fill
        // then does not fire by accident; saving triggers it itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
        if (item.click)
            connect(b, &QToolButton::clicked, this, command(item.click));
    }
    connect(findChild<QToolButton *>(QStringLiteral("sbqianhui")), &QToolButton::clicked, this,
            [this] { run([this] { statusCommand(BillCommand::SignBack); }); });
    // QDialog::close goes through reject, so the unsaved-changes question still comes.
    connect(findChild<QToolButton *>(QStringLiteral("spclose")), &QToolButton::clicked, this, &QDialog::close);
    connect(findChild<QToolButton *>(QStringLiteral("spmore")), &QToolButton::clicked, this, [this] {
        auto *more = findChild<QToolButton *>(QStringLiteral("spmore"));
        // The menu opens just under the button.
        pmmore->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
}

QLabel *TfrmSaleBill::addLabel(int colId, const QString &caption)
{
    auto *label = new QLabel(caption, ptitle);
    // The name "L" plus the id is how ShowBillTitle finds the label. Example: colId 3 gives "L3".
    // Id 0 leaves it unnamed and not restyled.
    if (colId > 0)
        label->setObjectName(QStringLiteral("L") + QString::number(colId));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *TfrmSaleBill::addEdit(const QString &name)
{
    auto *edit = new QLineEdit(ptitle);
    edit->setObjectName(name);
    return edit;
}

QComboBox *TfrmSaleBill::addCombo(const QString &name)
{
    auto *combo = new QComboBox(ptitle);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(4);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The filter makes Enter move to the next field.
    combo->installEventFilter(this);
    return combo;
}

void TfrmSaleBill::buildHeader()
{
    ptitle = new QWidget(this);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    m_headerGrid = new QGridLayout(ptitle);
    m_headerGrid->setContentsMargins(10, 8, 10, 6);
    m_headerGrid->setHorizontalSpacing(6);
    m_headerGrid->setVerticalSpacing(5);

    // Controls are made in reading order, which is also the order Enter walks them.
    const auto place = [this](int row, int pair, QLabel *label, QWidget *field, int pairs, QList<QWidget *> *block) {
        m_headerGrid->addWidget(label, row, pair * 2);
        m_headerGrid->addWidget(field, row, pair * 2 + 1, 1, pairs * 2 - 1);
        label->setBuddy(field);
        if (block)
            block->append({label, field});
    };
    // Two widgets in one grid cell, the first taking the spare width.
    const auto cell = [this](QWidget *main, QWidget *side) {
        auto *box = new QWidget(ptitle);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        main->setParent(box);
        side->setParent(box);
        h->addWidget(main, 1);
        h->addWidget(side);
        return box;
    };

    // Block 1.
    edBillNo = addEdit(QStringLiteral("edBillNo"));
    edBillNo->setReadOnly(true);
    // Click focus only, so Tab skips the number field.
    edBillNo->setFocusPolicy(Qt::ClickFocus);
    QFont bold = edBillNo->font();
    bold.setBold(true);
    edBillNo->setFont(bold);
    edBillNo->setMinimumWidth(100);
    lBillStatus = new QLabel(ptitle);
    lBillStatus->setObjectName(QStringLiteral("lBillStatus"));
    lBillStatus->setStyleSheet(QStringLiteral("color: #b02020; font-weight: bold;"));
    lBillStatus->setMinimumWidth(44);
    place(0, 0, addLabel(1, QStringLiteral("送货单号:")), cell(edBillNo, lBillStatus), 1, nullptr);

    edcs = addEdit(QStringLiteral("edcs"));
    edcs->installEventFilter(this);
    // The chevron works only in edit mode.
    QAction *drop = edcs->addAction(dropIcon(), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("客户列表"));
    connect(drop, &QAction::triggered, this, [this] {
        if (b_IfEdit)
            showCustomerList();
    });
    // textEdited comes only from typing, so it drives the search. textChanged also fires when the
    // code sets the text, so m_bill's fcs header always follows the field.
    connect(edcs, &QLineEdit::textEdited, this, &TfrmSaleBill::edcsChange);
    connect(edcs, &QLineEdit::textChanged, this, [this](const QString &text) { m_bill.setHeader(QStringLiteral("fcs"), text); });
    edcsbianma = addEdit(QStringLiteral("edcsbianma"));
    // Reached only by a click, as the tab chain below leaves it out.
    edcsbianma->setFocusPolicy(Qt::ClickFocus);
    edcsbianma->setFixedWidth(90);
    edcsbianma->setToolTip(QStringLiteral("客户编码"));
    place(0, 1, addLabel(2, QStringLiteral("客户名称:")), cell(edcs, edcsbianma), 2, nullptr);

    eddate = new QDateEdit(ptitle);
    eddate->setObjectName(QStringLiteral("eddate"));
    eddate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eddate->setCalendarPopup(true);
    place(0, 3, addLabel(10, QStringLiteral("送货日期:")), eddate, 1, nullptr);

    edtiaoma = addEdit(QStringLiteral("edtiaoma"));
    edtiaoma->setPlaceholderText(QStringLiteral("请录入或扫入条码"));
    edtiaoma->setToolTip(QStringLiteral("请录入或扫入条码"));
    // Reached by click or F9 only; it is outside the tab chain.
    edtiaoma->setFocusPolicy(Qt::ClickFocus);
    edtiaoma->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; background: #ffffe1; }"));
    edtiaoma->installEventFilter(this);
    // Every change is looked up, so a scanner's input is handled as soon as BarcodeEntry accepts
    // it.
    connect(edtiaoma, &QLineEdit::textChanged, this, [this](const QString &text) { run([this, text] { edtiaomaChange(text); }); });
    ltiaoma = addLabel(0, QStringLiteral("条码(F9):"));
    place(0, 4, ltiaoma, edtiaoma, 1, nullptr);

    edcsaddress = addEdit(QStringLiteral("edcsaddress"));
    place(1, 0, addLabel(3, QStringLiteral("客户地址:")), edcsaddress, 2, nullptr);
    auto *edcsphone = addEdit(QStringLiteral("edcsphone"));
    place(1, 2, addLabel(4, QStringLiteral("客户电话:")), edcsphone, 1, nullptr);
    auto *edcslinker = addEdit(QStringLiteral("edcslinker"));
    place(1, 3, addLabel(5, QStringLiteral("联  系  人:")), edcslinker, 1, nullptr);
    auto *edcslinkerphone = addEdit(QStringLiteral("edcslinkerphone"));
    place(1, 4, addLabel(25, QStringLiteral("联系电话:")), edcslinkerphone, 1, nullptr);

    edzbbillno = addEdit(QStringLiteral("edzbbillno"));
    place(2, 0, addLabel(6, QStringLiteral("自编单号:")), edzbbillno, 1, nullptr);
    auto *edorderno = addEdit(QStringLiteral("edorderno"));
    place(2, 1, addLabel(7, QStringLiteral("订单号码:")), edorderno, 1, nullptr);
    edpaystyle = addCombo(QStringLiteral("edpaystyle"));
    place(2, 2, addLabel(16, QStringLiteral("付款方式:")), edpaystyle, 1, nullptr);
    edyewuyuan = addCombo(QStringLiteral("edyewuyuan"));
    place(2, 3, addLabel(17, QStringLiteral("业  务  员:")), edyewuyuan, 1, nullptr);
    edzhidan = addEdit(QStringLiteral("edzhidan"));
    // The maker's name is set by the program, never typed.
    edzhidan->setEnabled(false);
    place(2, 4, addLabel(15, QStringLiteral("制单人员:")), edzhidan, 1, nullptr);

    sbmore = new QToolButton(ptitle);
    sbmore->setObjectName(QStringLiteral("sbmore"));
    sbmore->setToolTip(QStringLiteral("更多项目"));
    sbmore->setFixedSize(20, 20);
    sbmore->setFocusPolicy(Qt::NoFocus);
    // Column 10 lies past the five label and field pairs.
    m_headerGrid->addWidget(sbmore, 2, 10);

    // Block 2.
    auto *edcontractno = addEdit(QStringLiteral("edcontractno"));
    place(3, 0, addLabel(8, QStringLiteral("合同号码:")), edcontractno, 1, &m_block2);
    auto *edinvoiceno = addEdit(QStringLiteral("edinvoiceno"));
    place(3, 1, addLabel(9, QStringLiteral("发票号码:")), edinvoiceno, 1, &m_block2);
    auto *edcsfax = addEdit(QStringLiteral("edcsfax"));
    place(3, 2, addLabel(14, QStringLiteral("客户传真:")), edcsfax, 1, &m_block2);
    edsiji = addCombo(QStringLiteral("edsiji"));
    place(3, 3, addLabel(18, QStringLiteral("送货司机:")), edsiji, 1, &m_block2);
    edchepai = addCombo(QStringLiteral("edchepai"));
    place(3, 4, addLabel(20, QStringLiteral("车牌号码:")), edchepai, 1, &m_block2);

    edaddress = addCombo(QStringLiteral("edaddress"));
    place(4, 0, addLabel(19, QStringLiteral("送货地址:")), edaddress, 2, &m_block2);
    auto *edmemo = addEdit(QStringLiteral("edmemo"));
    place(4, 2, addLabel(12, QStringLiteral("单据备注:")), edmemo, 2, &m_block2);
    eddayin = addEdit(QStringLiteral("eddayin"));
    eddayin->setEnabled(false);
    place(4, 4, addLabel(13, QStringLiteral("打印人员:")), eddayin, 1, &m_block2);

    sbmore2 = new QToolButton(ptitle);
    sbmore2->setObjectName(QStringLiteral("sbmore2"));
    sbmore2->setToolTip(QStringLiteral("更多项目"));
    sbmore2->setFixedSize(20, 20);
    sbmore2->setFocusPolicy(Qt::NoFocus);
    m_headerGrid->addWidget(sbmore2, 4, 10);
    m_block2.append(sbmore2);

    // Block 3.
    QList<QLineEdit *> memos;
    // Memos 2 to 5 get labels L21 to L24 and captions 1 to 4. The last spans two pairs, for
    // example place(5, 3, L24, edmemo5, 2).
    for (int i = 2; i <= 5; ++i) {
        QLineEdit *memo = addEdit(QStringLiteral("edmemo%1").arg(i));
        place(5, i - 2, addLabel(19 + i, QStringLiteral("备注%1:").arg(i - 1)), memo, i == 5 ? 2 : 1, &m_block3);
        memos.append(memo);
    }

    // Field columns stretch and label columns keep their width.
    for (int c = 0; c < 10; ++c)
        m_headerGrid->setColumnStretch(c, c % 2);

    // Block 2's state is read from sbmore2, which belongs to m_block2.
    connect(sbmore, &QToolButton::clicked, this, [this] {
        // Folding the second block folds the third with it; unfolding brings it back as it was.
        const bool unfold = !sbmore2->isVisible();
        WriteSetting(m_session.appFolder, Setting::SaleBillPanel, unfold ? QStringLiteral("2") : QStringLiteral("1"));
        // Block 3 comes back only when it was left unfolded.
        const bool third = unfold && ReadSetting(m_session.appFolder, Setting::SaleBillPanel2) == QLatin1String("2");
        for (QWidget *w : m_block2)
            w->setVisible(unfold);
        for (QWidget *w : m_block3)
            w->setVisible(third);
        sbmore->setArrowType(unfold ? Qt::UpArrow : Qt::DownArrow);
    });
    connect(sbmore2, &QToolButton::clicked, this, [this] {
        // The first widget of block 3 stands for the whole block.
        const bool unfold = m_block3.isEmpty() || !m_block3.first()->isVisible();
        WriteSetting(m_session.appFolder, Setting::SaleBillPanel2, unfold ? QStringLiteral("2") : QStringLiteral("1"));
        for (QWidget *w : m_block3)
            w->setVisible(unfold);
        sbmore2->setArrowType(unfold ? Qt::UpArrow : Qt::DownArrow);
    });

    // Header values by their cqsalebill column.
    m_headerFields = {
        {QStringLiteral("fbillno"), edBillNo},     {QStringLiteral("fcs"), edcs},
        {QStringLiteral("fcsbianma"), edcsbianma}, {QStringLiteral("fcsaddress"), edcsaddress},
        {QStringLiteral("fcsphone"), edcsphone},   {QStringLiteral("fcslinker"), edcslinker},
        {QStringLiteral("fcsfax"), edcsfax},       {QStringLiteral("fcslinkerphone"), edcslinkerphone},
        {QStringLiteral("fzhidan"), edzhidan},     {QStringLiteral("fzhidantime"), lzhidantime},
        {QStringLiteral("fzbbillno"), edzbbillno}, {QStringLiteral("forderno"), edorderno},
        {QStringLiteral("fpaystyle"), edpaystyle}, {QStringLiteral("fyewuyuan"), edyewuyuan},
        {QStringLiteral("fcontractno"), edcontractno}, {QStringLiteral("finvoiceno"), edinvoiceno},
        {QStringLiteral("fdate"), eddate},         {QStringLiteral("fmemo"), edmemo},
        {QStringLiteral("fdayin"), eddayin},       {QStringLiteral("fdayintime"), ldayintime},
        {QStringLiteral("fsiji"), edsiji},         {QStringLiteral("fchepai"), edchepai},
        {QStringLiteral("faddress"), edaddress},   {QStringLiteral("fbillstatus"), lBillStatus},
        {QStringLiteral("fmemo2"), memos[0]},      {QStringLiteral("fmemo3"), memos[1]},
        {QStringLiteral("fmemo4"), memos[2]},      {QStringLiteral("fmemo5"), memos[3]},
    };
    // SetMode casts every entry to QLineEdit, so only line edits may go in this list.
    m_viewReadOnly = {edcsaddress, edcsphone, edcslinker, edcslinkerphone, edzbbillno, edorderno, edcontractno, edinvoiceno,
                      edmemo, edtiaoma, edcsfax};
    for (QLineEdit *memo : memos)
        m_viewReadOnly.append(memo);
    m_viewDisabled = {eddate, edpaystyle, edyewuyuan, edsiji, edchepai, edaddress, edcsbianma};

    // Enter and Tab walk the fields row by row.
    const QList<QWidget *> order = {edcs, eddate, edcsaddress, edcsphone, edcslinker, edcslinkerphone, edzbbillno, edorderno,
                                    edpaystyle, edyewuyuan, edcontractno, edinvoiceno, edcsfax, edsiji, edchepai, edaddress, edmemo,
                                    memos[0], memos[1], memos[2], memos[3]};
    // The focus chain matches the list order, which is the reading order.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TfrmSaleBill::buildGrid()
{
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    m_lines = new TextGridModel(&m_bill, this);
    m_lines->setPaintReadOnly(true);
    m_lines->setEditable(true);
    // Every committed cell text goes through advgridCellValidate; the value it returns is what the
    // cell keeps.
    m_lines->setCellValidator([this](int row, int column, const QString &text) { return advgridCellValidate(row, column, text); });
    advgrid->setModel(m_lines);
    // The delegate opens the editors for the line cells.
    m_cells = new GridCellDelegate(m_lines, advgrid);
    advgrid->setItemDelegate(m_cells);
    advgrid->applyColumnSettings();
    advgrid->verticalHeader()->hide();  // the row numbers are not shown
    advgrid->verticalHeader()->setDefaultSectionSize(26);
    advgrid->horizontalHeader()->setMinimumHeight(28);
    advgrid->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d4d8de; selection-background-color: #cfe2fb;"
                                          " selection-color: black; }"
                                          "QHeaderView::section { background: #e8ecf2; border: 0; border-right: 1px solid #c9ced6;"
                                          " border-bottom: 1px solid #c9ced6; padding: 3px; font-weight: bold; }"));
    advgrid->installEventFilter(this);
    advgrid->setContextMenuPolicy(Qt::CustomContextMenu);

    // Asked each time a cell's combo editor opens, so the list is read afresh from the database
    // with the row's current description and name. On a DatabaseError an edComboEdit cell still
    // opens as a combo with no items; other cells open without a combo.
    m_cells->setItemSource([this](int row, int column) -> std::optional<QStringList> {
        const TCols &c = m_bill.columns()[column];
        try {
            return BillValueLists(m_session.db, m_session.params)
                .lineComboItems(c.FEDITORTYPE, c.ffieldname, m_bill.cell(row, QStringLiteral("FNAME")),
                                m_bill.cell(row, QStringLiteral("FXINGHAO")), edcs->text());
        } catch (const DatabaseError &) {
            // A failing list leaves the cell a list without items; the text stays.
            return c.FEDITORTYPE == QLatin1String("edComboEdit") ? std::optional<QStringList>(QStringList()) : std::nullopt;
        }
    });
    m_cells->setDropDownSource([this](int, int column) -> std::optional<GridCellDelegate::DropDown> {
        const TCols &c = m_bill.columns()[column];
        static const QStringList editors = {QStringLiteral("edFloat"), QStringLiteral("edDateEdit"), QStringLiteral("edEditBtn"),
                                            QStringLiteral("edComboEdit")};
        // Only the FXINGHAOPYM column gets the quick-entry drop-down, and only when its editor
        // type is none of these four.
        if (c.ffieldname.toUpper() != QLatin1String("FXINGHAOPYM") || editors.contains(c.FEDITORTYPE))
            return std::nullopt;
        // The list is read lazily on first use, and again after a customer fill has cleared
        // m_quickLoaded.
        if (!m_quickLoaded)
            LOADPRODUCTDROPDOWNDATA();
        // Typed initials are looked up in the QkInitials column.
        return GridCellDelegate::DropDown{m_quickModel, QkInitials};
    });
    connect(m_cells, &GridCellDelegate::editorAccepted, this, [this](int row, int column) { run([this, row, column] { advgridAccepted(row, column); }); });
    // The chosen item index is a row of m_quickItems, which LOADPRODUCTDROPDOWNDATA keeps aligned
    // with the table.
    connect(m_cells, &GridCellDelegate::dropDownChosen, this, [this](int row, int, int item) { run([this, row, item] { SELECTDROPDOWN(row, item); }); });
    // advgridEllipsClick: the product picker adds lines while it stays open.
    connect(m_cells, &GridCellDelegate::ellipsisClicked, this, [this](int, int column) {
        // Only the FBIANMA column's button opens the picker, and a refused permission shows a
        // message.
        if (m_bill.columns()[column].ffieldname.toUpper() != QLatin1String("FBIANMA") || !allowed(110211))
            return;
        // Typed text is committed before the modal picker opens, so it is not lost.
        m_cells->commitOpenEditor();
        TfrmProductSelect picker(m_session, this);
        picker.l_Select = true;
        picker.l_BILLHANDLE = this;
        // Products posted while the picker is open are handled by exec's own event loop, so lines
        // appear while the picker stays up.
        picker.exec();
        advgrid->setFocus();
    });
    connect(advgrid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A click edits the cell at once.
        if (b_IfEdit && !m_cells->hasOpenEditor())
            advgrid->edit(index);
    });
    // Moving the current cell by any route drops a jump planned by the last validation.
    connect(advgrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_pendingRow = -1;
        m_pendingField.clear();
    });
    // A double click on a column header opens the grid settings.
    connect(advgrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { run([this] { gridSettingsClick(); }); });
    connect(advgrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmgrid->popup(advgrid->viewport()->mapToGlobal(pos)); });

    // The quick-entry drop-down: code, name and guige; typed initials pick the rows.
    m_quickTable = GridTable({FixedColumn(QStringLiteral("FMODELID"), QStringLiteral("内码"), 0),
                              FixedColumn(QString(), QString(), 23),
                              FixedColumn(QStringLiteral("FBIANMA"), QStringLiteral("编码"), 80),
                              FixedColumn(QStringLiteral("FXINGHAOPYM"), QStringLiteral("拼音码"), 0),
                              FixedColumn(QStringLiteral("FNAME"), QStringLiteral("产品描述"), 0),
                              FixedColumn(QStringLiteral("FXINGHAO"), QStringLiteral("产品名称"), 150),
                              FixedColumn(QStringLiteral("FGUIGE"), QStringLiteral("规格"), 100)});
    // The column order in m_quickTable is the QuickColumn order; the unnamed second column carries
    // the icon.
    m_quickModel = new TextGridModel(&m_quickTable, this);
    // Every row shows the same icon in the image column.
    m_quickModel->setColumnIcon(QkImage, style()->standardIcon(QStyle::SP_FileIcon));

    // The customer list under the customer field.
    m_customerTable = GridTable({FixedColumn(QString(), QString(), 36, 1), FixedColumn(QStringLiteral("FItemID"), QString(), 0),
                                 FixedColumn(QStringLiteral("fbianma"), QStringLiteral("编码"), 80),
                                 FixedColumn(QStringLiteral("fname"), QStringLiteral("客户名称"), 220),
                                 FixedColumn(QStringLiteral("fphone"), QStringLiteral("电话"), 120),
                                 FixedColumn(QStringLiteral("faddress"), QStringLiteral("地址"), 260),
                                 FixedColumn(QStringLiteral("FQUANPIN"), QString(), 0)});
    // The customer list is a child widget laid over the window, not a popup, so the customer field
    // keeps the focus.
    advcsgrid = new TextGridView(this);
    advcsgrid->setObjectName(QStringLiteral("advcsgrid"));
    m_customerModel = new TextGridModel(&m_customerTable, this);
    advcsgrid->setModel(m_customerModel);
    advcsgrid->applyColumnSettings();
    advcsgrid->horizontalHeader()->hide();
    advcsgrid->verticalHeader()->hide();
    advcsgrid->verticalHeader()->setDefaultSectionSize(20);
    advcsgrid->horizontalHeader()->setSectionsMovable(false);
    advcsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    advcsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    advcsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advcsgrid->setFocusPolicy(Qt::NoFocus);  // typing stays in the customer field
    advcsgrid->setShowGrid(false);
    advcsgrid->setStyleSheet(QStringLiteral("QTableView { border: 1px solid #7a8ca5; background: white;"
                                            " selection-background-color: #3874c8; selection-color: white; }"));
    advcsgrid->hide();
    // A click takes the row but leaves the focus in the customer field.
    connect(advcsgrid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { takeCustomerRow(index.row(), false); });
}

void TfrmSaleBill::buildTotals()
{
    auto *apbottom = new QWidget(this);
    apbottom->setObjectName(QStringLiteral("apbottom"));
    apbottom->setStyleSheet(QStringLiteral("#apbottom { background: #e8ecf2; border-top: 1px solid #c9ced6; }"
                                           "QLabel[total=\"true\"] { font-weight: bold; font-size: 11pt; }"));
    auto *h = new QHBoxLayout(apbottom);
    h->setContentsMargins(14, 6, 14, 6);
    h->setSpacing(6);
    // Each total is a caption label plus a named, selectable value label.
    const auto total = [&](const QString &name, const QString &caption, QWidget *parent, QHBoxLayout *into, const QString &colour) {
        into->addWidget(new QLabel(caption, parent));
        auto *value = new QLabel(parent);
        value->setObjectName(name);
        value->setProperty("total", true);
        value->setMinimumWidth(90);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (!colour.isEmpty())
            value->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        into->addWidget(value);
        return value;
    };
    pqty = total(QStringLiteral("pqty"), QStringLiteral("合计数量:"), apbottom, h, QString());
    h->addSpacing(18);
    pamount = total(QStringLiteral("pamount"), QStringLiteral("合计金额:"), apbottom, h, QStringLiteral("#b02020"));
    h->addSpacing(18);
    // Weight and amount in capitals sit in their own parent widgets, so the constructor can hide
    // each caption and value together.
    pweightparent = new QWidget(apbottom);
    pweightparent->setObjectName(QStringLiteral("pweightparent"));
    auto *w = new QHBoxLayout(pweightparent);
    w->setContentsMargins(0, 0, 0, 0);
    pweight = total(QStringLiteral("pweight"), QStringLiteral("合计重量:"), pweightparent, w, QString());
    h->addWidget(pweightparent);
    h->addSpacing(18);
    pdaxieparent = new QWidget(apbottom);
    pdaxieparent->setObjectName(QStringLiteral("pdaxieparent"));
    auto *d = new QHBoxLayout(pdaxieparent);
    d->setContentsMargins(0, 0, 0, 0);
    pdaxie = total(QStringLiteral("pdaxie"), QStringLiteral("大写金额:"), pdaxieparent, d, QStringLiteral("#b02020"));
    h->addWidget(pdaxieparent);
    h->addStretch(1);
}

void TfrmSaleBill::buildMenus()
{
    // Every menu action runs through run(), so its errors show as message boxes.
    const auto add = [this](QMenu *menu, const QString &name, const QString &caption, const std::function<void()> &f) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, f] { run(f); });
        return a;
    };

    // The row commands sit in both menus.
    const auto rowCommands = [&](QMenu *menu, const QString &prefix, bool accelerators) {
        // Accelerators are added only where asked; the two move commands carry theirs in both
        // menus.
        const auto caption = [accelerators](const char *text, const char *key) -> QString {
            return QString::fromUtf8(text) + (accelerators ? QStringLiteral("(&%1)").arg(QLatin1String(key)) : QString());
        };
        add(menu, prefix + QStringLiteral("addrow"), caption("增加行", "A"), [this] { addRowClick(); });
        add(menu, prefix + QStringLiteral("delrow"), caption("删除当前行", "D"), [this] { deleteRowClick(); });
        add(menu, prefix + QStringLiteral("moveup"), QStringLiteral("上移当前行(&S)"), [this] { moveRowClick(true); });
        add(menu, prefix + QStringLiteral("movedown"), QStringLiteral("下移当前行(&X)"), [this] { moveRowClick(false); });
        add(menu, prefix + QStringLiteral("copycell"), caption("复制上一格", "F"), [this] { copyDownClick(false); });
        add(menu, prefix + QStringLiteral("copyrow"), caption("复制上一行", "H"), [this] { copyDownClick(true); });
        menu->addSeparator();
        add(menu, prefix + QStringLiteral("export"), QStringLiteral("导出表格数据"), [this] { exportClick(); });
        add(menu, prefix + QStringLiteral("gridsetting"), QStringLiteral("表格属性设置"), [this] { gridSettingsClick(); });
        add(menu, prefix + QStringLiteral("savewidth"), QStringLiteral("保存表格宽度和列顺序"), [this] { saveWidthsClick(); });
    };

    pmgrid = new QMenu(this);
    pmgrid->setObjectName(QStringLiteral("pmgrid"));
    // The prefix keeps the object names of the two menus' actions apart: "g" here, "n" in pmmore.
    rowCommands(pmgrid, QStringLiteral("g"), false);

    pmmore = new QMenu(this);
    pmmore->setObjectName(QStringLiteral("pmmore"));
    add(pmmore, QStringLiteral("ncopy"), QStringLiteral("拷贝"), [this] { ncopyClick(); });
    pmmore->addSeparator();
    rowCommands(pmmore, QStringLiteral("n"), true);
    pmmore->addSeparator();
    add(pmmore, QStringLiteral("nqianhui"), QStringLiteral("签回"), [this] { statusCommand(BillCommand::SignBack); });
    add(pmmore, QStringLiteral("nfanshen"), QStringLiteral("反审本单(标记为未打印)"), [this] { statusCommand(BillCommand::Reverse); });
    add(pmmore, QStringLiteral("nzuofei"), QStringLiteral("作废本单"), [this] { statusCommand(BillCommand::Void); });
    pmmore->addSeparator();
    add(pmmore, QStringLiteral("N5"), QStringLiteral("单据标题文字设置"), [this] { N5Click(); });
}

// ---------------------------------------------------------------------------------------------
// Window events

void TfrmSaleBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The bill is loaded only on the first showing.
    if (m_shown)
        return;
    m_shown = true;
    try {
        FormShow();
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        // Queued, since the window is still in the middle of showing. QDialog::reject is called
        // directly, so no save question comes.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
    }
}

// "默认单据行数" counts the grid's title row, as the grid's own row count does.
int TfrmSaleBill::newBillRows() const
{
    // Example: 10 gives 9 rows. A missing or non-numeric value gives 0 - 1, raised to 1.
    return qMax(1, m_session.params[QStringLiteral("默认单据行数")].trimmed().toInt() - 1);
}

void TfrmSaleBill::FormShow()
{
    // The rows are set up before GetBillStatus, which loads a saved bill over them.
    m_bill.setRowCount(newBillRows());
    showLines();
    // An empty l_InterID becomes "0", a new bill.
    setInterId(l_InterID);
    GetBillStatus();
    advcsgrid->hide();
}

void TfrmSaleBill::changeEvent(QEvent *event)
{
    // Coming back to the window closes a customer list left open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        advcsgrid->hide();
    QDialog::changeEvent(event);
}

bool TfrmSaleBill::event(QEvent *event)
{
    // A posted product becomes a line through run(), whatever posted it.
    if (event->type() == BillAddProductEvent::WM_BILLADDPRODUCT) {
        const qint64 id = static_cast<BillAddProductEvent *>(event)->modelId();
        run([this, id] { addProductLine(id); });
        return true;
    }
    return QDialog::event(event);
}

void TfrmSaleBill::keyPressEvent(QKeyEvent *event)
{
    // Enter walks the header; Esc closes the customer list but never the bill.
    if (isEnter(event)) {
        // Enter walks the header fields and never reaches a default button.
        focusNextChild();
        return;
    }
    // Escape is kept from QDialog, which would reject the window.
    if (event->key() == Qt::Key_Escape) {
        advcsgrid->hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSaleBill::reject()
{
    // Closing goes through the save question; Cancel keeps the window open.
    if (mayLeaveBill())
        QDialog::reject();
}

bool TfrmSaleBill::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // edcsKeyDown returns true for the keys it takes, so the field never sees them.
        if (watched == edcs)
            return edcsKeyDown(key->key());
        if (watched == advgrid) {
            const QModelIndex current = advgrid->currentIndex();
            if (isEnter(key) && current.isValid()) {
                // current is captured by reference; run calls the command before this returns.
                run([&] { moveRight(current.row(), current.column()); });
                return true;
            }
            // The new row is added first, and returning false lets the grid's own Down move into
            // it.
            if (key->key() == Qt::Key_Down && b_IfEdit && current.isValid() && current.row() == m_bill.rowCount() - 1)
                appendRow();  // and the grid moves down into it
            return false;
        }
        // Enter in any header combo moves on rather than being handled by the combo.
        if (isEnter(key) && qobject_cast<QComboBox *>(watched)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == edcs && b_IfEdit) {
        // edcsDblClick: the customer picker, searching for the typed text.
        advcsgrid->hide();
        // A modal picker. setText on edcs below emits textChanged but not textEdited, so the
        // header follows without a new search.
        TfrmCustomerSelect picker(m_session, this);
        picker.l_SearchContent = edcs->text().trimmed();
        picker.exec();
        if (!picker.l_SelectName.isEmpty())
            edcs->setText(picker.l_SelectName);
        edcs->setFocus();
        return true;
    } else if (event->type() == QEvent::FocusIn && watched == edcs) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A focus that returns with the window or after a popup does not reopen the list.
        if (b_IfEdit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            showCustomerList();
    } else if (event->type() == QEvent::FocusOut && (watched == edcs || watched == edtiaoma)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing the focus to another window or to a popup runs neither the customer fill nor the
        // barcode lookup.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edcs)
                run([this] { edcsExit(); });
            else
                run([this] { edtiaomaExit(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Helpers

void TfrmSaleBill::run(const std::function<void()> &command)
{
    // Shows any error the command raises instead of letting it leave the event handler.
    RunShowingErrors(this, command);
}

bool TfrmSaleBill::allowed(int permission)
{
    // On refusal the user is told why, and the caller stops.
    if (HasPermission(m_session.db, permission))
        return true;
    Msg::info(this, PermissionRefusal());
    return false;
}

void TfrmSaleBill::setTitleMode(const QString &word)
{
    aptitle->setText(QStringLiteral(" ") + m_caption + QStringLiteral(" - ") + word);
}

void TfrmSaleBill::setInterId(const QString &id)
{
    // An empty id is kept as "0".
    l_InterID = id.isEmpty() ? QStringLiteral("0") : id;
    m_bill.setInterId(l_InterID);
}

QString TfrmSaleBill::headerText(const QString &key) const
{
    // An unknown key gives a null widget, every cast fails and the text is empty.
    QWidget *w = m_headerFields.value(key);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *date = qobject_cast<QDateEdit *>(w))
        return DateText(date->date());
    return {};
}

void TfrmSaleBill::setHeaderText(const QString &key, const QString &text)
{
    // Labels take text like fields, so the status and the times are shown through the same map.
    QWidget *w = m_headerFields.value(key);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setEditText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *date = qobject_cast<QDateEdit *>(w))
        date->setDate(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
}

void TfrmSaleBill::headerToBill()
{
    // Every mapped key is copied, the label-shown times and status included.
    for (auto it = m_headerFields.cbegin(); it != m_headerFields.cend(); ++it)
        m_bill.setHeader(it.key(), headerText(it.key()));
}

void TfrmSaleBill::billToHeader()
{
    for (auto it = m_headerFields.cbegin(); it != m_headerFields.cend(); ++it)
        setHeaderText(it.key(), m_bill.header(it.key()));
}

QString TfrmSaleBill::proposedNumber() const
{
    // The code follows the customer text as it stands; an unknown name gives an empty code.
    const QString code = CustomerList(m_session.db).codeOf(edcs->text());
    return BillNumbering(m_session.db, m_session.params).NextBillNumber(103, code);
}

void TfrmSaleBill::showLines()
{
    // The grid follows the document; the current cell stays where it was when it still exists.
    const QModelIndex current = advgrid->currentIndex();
    // The whole grid is refreshed; the current cell is restored only if its row still exists.
    m_lines->refreshAll();
    if (current.isValid() && current.row() < m_bill.rowCount())
        advgrid->setCurrentIndex(m_lines->index(current.row(), current.column()));
}

void TfrmSaleBill::ShowBillTitle()
{
    // Labels are found by their "L" object names; styles for labels not on the header are skipped.
    for (const HeaderLabelStyle &s : BillTitleSettings(m_session.db).labelStyles()) {
        auto *label = ptitle->findChild<QLabel *>(s.label);
        if (!label)
            continue;
        label->setText(s.caption);
        QFont f(s.fontName);
        f.setPointSize(s.fontSize);
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        label->setFont(f);
        // Without a valid colour the label keeps its palette.
        if (s.colour.isValid()) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, s.colour);
            label->setPalette(p);
        }
    }
}

void TfrmSaleBill::UpdateTotals()
{
    // The free function of the same name computes the totals from the document.
    const BillTotals t = ::UpdateTotals(m_bill, m_session.params);
    pqty->setText(t.qty);
    pamount->setText(t.amount);
    pweight->setText(t.weight);
    pdaxie->setText(t.capitals);
}

void TfrmSaleBill::clearTotals()
{
    for (QLabel *l : {pqty, pamount, pweight, pdaxie})
        l->clear();
}

// ---------------------------------------------------------------------------------------------
// Modes and bills

void TfrmSaleBill::GetBillStatus()
{
    // A saved bill opens in view mode; anything else starts a new bill in edit mode.
    if (m_bill.isSaved()) {
        setTitleMode(QStringLiteral("查看"));
        LoadBill();
        edzbbillno->setFocus();
        SetMode(Mode::View);
        return;
    }
    // The default customer is set before SetMode takes the unchanged snapshot, so a new bill
    // showing only it counts as unchanged.
    edcs->setText(m_session.params[QStringLiteral("默认客户")]);
    edBillNo->setText(proposedNumber());
    SetMode(Mode::Edit);
    // After SetMode, which writes "编辑", so a new bill reads "新增".
    setTitleMode(QStringLiteral("新增"));
    edcs->setFocus();
}

void TfrmSaleBill::LoadBill()
{
    // A fresh document with the same columns drops the rows and header of the bill shown before.
    m_bill = BillDocument(m_bill.columns());
    QStringList unreadable;
    // A bill that can no longer be loaded shows as one empty row.
    if (!BillStore(m_session.db, m_session.params).LoadBill(m_bill, l_InterID, &unreadable))
        m_bill.setRowCount(1);  // a bill deleted meanwhile shows empty
    // Queued so the box appears after the note is drawn.
    if (!unreadable.isEmpty()) {
        // Shown once the note is on screen, the cells in question visible behind the box.
        QTimer::singleShot(0, this, [this, unreadable] {
            Msg::warning(this, QStringLiteral("本单有数据库中不能读作数字的内容，请更正后再保存：\n") + unreadable.join(QLatin1Char('\n')));
        });
    }
    // The fresh document lost the id, so it is set again.
    m_bill.setInterId(l_InterID);
    billToHeader();
    showLines();
    UpdateTotals();
}

bool TfrmSaleBill::SetMode(Mode mode)
{
    const bool edit = mode == Mode::Edit;
    if (edit) {
        // A refusal leaves the mode as it was and returns false.
        const QString refusal = BillStore(m_session.db, m_session.params).editRefusal(l_InterID);
        if (!refusal.isEmpty()) {
            Msg::info(this, refusal);
            return false;
        }
    } else {
        // An open editor is committed, so its text is kept, before the grid turns read-only.
        m_cells->commitOpenEditor();
        advcsgrid->hide();
    }
    // Set first: locking a field that has the focus moves the focus on, and leaving the
    // customer field must then not fill it any more.
    b_IfEdit = edit;
    for (QWidget *w : m_viewReadOnly) {
        static_cast<QLineEdit *>(w)->setReadOnly(!edit);
        // Re-polishing applies the readOnly selector of the window's style sheet to the new state.
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    for (QWidget *w : m_viewDisabled)
        w->setEnabled(edit);
    edcs->setReadOnly(!edit);
    edcs->setEnabled(edit);
    m_lines->setEditable(edit);
    // In edit mode a double click, a click on the selected cell or any key opens the cell editor.
    advgrid->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    setTitleMode(edit ? QStringLiteral("编辑") : QStringLiteral("查看"));
    // Entering edit mode takes the snapshot the save question compares against.
    if (edit)
        markUnchanged();
    return true;
}

QString TfrmSaleBill::editorState() const
{
    QStringList state;
    // Sorted keys keep the snapshot's order the same from one call to the next.
    QStringList keys = m_headerFields.keys();
    keys.sort();
    for (const QString &key : keys)
        state.append(headerText(key));
    // Column 0 numbers the rows; rows left empty at the end are no change.
    int rows = m_bill.rowCount();
    // A row counts as empty when every cell after the number column is empty.
    const auto emptyRow = [this](int row) {
        const QStringList cells = m_bill.rowCells(row).mid(1);
        return std::all_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return cell.isEmpty(); });
    };
    // Example: nine rows with only the first filled count as one row, so appending blank rows does
    // not mark the note changed.
    while (rows > 0 && emptyRow(rows - 1))
        --rows;
    for (int row = 0; row < rows; ++row)
        state.append(m_bill.rowCells(row).mid(1).join(QChar(0x1f)));
    // Control characters separate cells and entries, so no typed text can join two values into
    // one.
    return state.join(QChar(0x1e));
}

void TfrmSaleBill::markUnchanged()
{
    m_unchangedState = editorState();
}

bool TfrmSaleBill::isModified() const
{
    // In view mode nothing counts as changed.
    return b_IfEdit && editorState() != m_unchangedState;
}

bool TfrmSaleBill::mayLeaveBill()
{
    // Text still in an open editor belongs to the state being compared.
    if (b_IfEdit)
        m_cells->commitOpenEditor();
    if (!isModified())
        return true;
    switch (Msg::ask(this, QStringLiteral("单据已修改，是否保存？"))) {
    case Msg::Yes:
        run([this] { spsavebillClick(); });
        // A failed save keeps the window in edit mode with its changes, so leaving is refused.
        return !isModified();
    case Msg::No:
        return true;
    case Msg::Cancel:
        break;
    }
    return false;
}

void TfrmSaleBill::spnewbillClick()
{
    // Nothing changes unless the user may edit bills and the current bill may be left.
    if (!allowed(110211) || !mayLeaveBill())
        return;
    // The id goes to "0" before SetMode, so its edit check is made for a new bill.
    setInterId(QStringLiteral("0"));
    SetMode(Mode::Edit);
    edcs->setFocus();
    edzhidan->setText(m_session.db.currentUser().name);
    lzhidantime->clear();
    eddayin->clear();
    ldayintime->clear();
    lBillStatus->setText(kNotPrinted);
    setTitleMode(QStringLiteral("新增"));
    // Clearing to zero rows first drops every old line before the new empty rows are made.
    m_bill.setRowCount(0);
    m_bill.setRowCount(newBillRows());
    showLines();
    edzbbillno->clear();
    edcs->setText(m_session.params[QStringLiteral("默认客户")]);
    edcsbianma->clear();
    eddate->setDate(QDate::currentDate());
    // Each key is cleared by column, whatever widget shows it.
    for (const char *key : {"faddress", "fmemo", "fmemo2", "fmemo3", "fmemo4", "fmemo5", "fyewuyuan", "fcsaddress", "fcsphone",
                            "fcsfax", "fcslinker", "fcslinkerphone", "forderno", "fcontractno", "finvoiceno", "fpaystyle", "fsiji",
                            "fchepai"})
        setHeaderText(QString::fromLatin1(key), QString());
    // Numbered after the default customer is set, since the number can start with the customer's
    // code.
    edBillNo->setText(proposedNumber());
    clearTotals();
    // SetMode took its snapshot before the fields were cleared, so it is taken again.
    markUnchanged();
}

void TfrmSaleBill::speditbillClick()
{
    if (!allowed(110211))
        return;
    if (SetMode(Mode::Edit))
        edzbbillno->setFocus();
}

void TfrmSaleBill::spsavebillClick()
{
    if (!allowed(110211))
        return;
    if (!b_IfEdit) {
        Msg::info(this, QStringLiteral("本单不在编辑状态，不能保存！"));
        return;
    }
    m_cells->commitOpenEditor();
    // Saving leaves the field being edited, as a click on 保存 would: the customer fill runs
    // first, so the bill and the customer record get the customer's address and phones.
    const bool onCustomer = focusWidget() == edcs;
    // m_customerFills shows whether moving the focus already ran the fill, so it never runs twice.
    // Example: 4 before, the focus-out makes it 5, and the call below is skipped.
    const int fills = m_customerFills;
    edzbbillno->setFocus();
    if (onCustomer && m_customerFills == fills)
        edcsExit();
    advcsgrid->hide();
    // The header widgets are copied into m_bill, saved, then copied back to show what the save
    // set.
    headerToBill();
    const SaveResult result = BillStore(m_session.db, m_session.params).SaveBill(m_bill);
    billToHeader();
    showLines();
    if (!result.message.isEmpty()) {
        switch (result.icon) {
        case MessageIcon::Information: Msg::info(this, result.message); break;
        case MessageIcon::Warning: Msg::warning(this, result.message); break;
        case MessageIcon::Error: Msg::error(this, result.message); break;
        }
    }
    if (!result.saved) {
        // The field a refused save names gets the focus.
        if (QWidget *focus = result.focus.isEmpty() ? nullptr : findChild<QWidget *>(result.focus))
            focus->setFocus();
        return;
    }
    // Takes the id the save gave the bill, which the view mode and the next and previous commands
    // use.
    setInterId(m_bill.interId());
    SetMode(Mode::View);
    UpdateTotals();
    // With this parameter set to "1" a new bill starts at once after a save.
    if (m_session.params[QStringLiteral("保存成功,自动开新单")] == QLatin1String("1"))
        spnewbillClick();
}

void TfrmSaleBill::ncopyClick()
{
    if (!allowed(110211))
        return;
    // The copy takes the stored note's content: its unsaved changes are saved first or
    // dropped. A new note loses nothing by being copied.
    if (m_bill.isSaved()) {
        if (!mayLeaveBill())
            return;
        // Still modified after mayLeaveBill means the user chose not to save, so the stored note
        // is reloaded.
        if (isModified())
            LoadBill();
    }
    // The header and lines stay; only the id, the maker, the times, the status and the number
    // start anew.
    setInterId(QStringLiteral("0"));
    SetMode(Mode::Edit);
    setTitleMode(QStringLiteral("新增"));
    edzhidan->setText(m_session.db.currentUser().name);
    // A copy is stamped now, unlike a new bill, whose time is left empty.
    lzhidantime->setText(DateTimeText(QDateTime::currentDateTime()));
    eddayin->clear();
    ldayintime->clear();
    eddate->setDate(QDate::currentDate());
    lBillStatus->setText(kNotPrinted);
    edBillNo->setText(proposedNumber());
    // The copy as set up is the baseline, so closing it untouched asks nothing.
    markUnchanged();
}

void TfrmSaleBill::sbpreviousClick()
{
    showNeighbour(BillStore(m_session.db, m_session.params).previousBill(l_InterID), QStringLiteral("已到第一张单据！"));
}

void TfrmSaleBill::sbnextClick()
{
    showNeighbour(BillStore(m_session.db, m_session.params).nextBill(l_InterID), QStringLiteral("已到最后一张单据！"));
}

void TfrmSaleBill::showNeighbour(const QString &id, const QString &none)
{
    // An empty id means there is no neighbour; the message comes before any save question.
    if (id.isEmpty()) {
        Msg::info(this, none);
        return;
    }
    if (!mayLeaveBill())
        return;
    setInterId(id);
    GetBillStatus();
}

void TfrmSaleBill::statusCommand(BillCommand command)
{
    BillStore store(m_session.db, m_session.params);
    // The store may refuse the command or ask a question first.
    const StatusCheck check = store.checkCommand(command, l_InterID);
    if (!check.refusal.isEmpty()) {
        Msg::info(this, check.refusal);
        return;
    }
    if (!check.question.isEmpty() && !Msg::question(this, check.question))
        return;
    // The new status goes to the label and to m_bill's header, so a later save keeps it.
    const QString status = store.applyCommand(command, l_InterID);
    lBillStatus->setText(status);
    m_bill.setHeader(QStringLiteral("fbillstatus"), status);
}

void TfrmSaleBill::sppreviewbillClick()
{
    printCommand(true);
}

void TfrmSaleBill::sbprintbillClick()
{
    printCommand(false);
}

void TfrmSaleBill::printCommand(bool preview)
{
    if (!allowed(110213))
        return;
    // A new bill, id "0", has nothing stored to print.
    if (l_InterID == QLatin1String("0")) {
        Msg::info(this, QStringLiteral("单据保存后才能进行打印操作，请先保存单据!"));
        return;
    }
    // Returns whether printing happened.
    const bool printed = Tfrmbillprintselect::PrintFromEditor(m_session, this, l_InterID, preview);
    // A print marks the bill: show its status and who printed it when.
    for (const QString &key : {QStringLiteral("fbillstatus"), QStringLiteral("fdayin"), QStringLiteral("fdayintime")}) {
        // Read from the first line of the bill after the preview or print, whether or not it
        // printed, since the header repeats on every line.
        const QString stored = SelectValue(m_session.db, QStringLiteral("cqsalebill"), key,
                                           Where(QStringLiteral("FInterID=? order by FEntryID"), {l_InterID.toLongLong()}));
        setHeaderText(key, stored);
        m_bill.setHeader(key, stored);
    }
    // Only a real print is logged.
    if (printed)
        LogOperation(m_session.db, m_caption, QStringLiteral("打印"), edBillNo->text());
}

void TfrmSaleBill::N5Click()
{
    if (!allowed(0))
        return;
    Tfrmtitlesetting dialog(m_session.db, this);
    dialog.setWindowTitle(QStringLiteral("单据标题文字设置-") + m_caption);
    dialog.exec();
    // The labels are restyled at once with what the dialog stored.
    ShowBillTitle();
}

void TfrmSaleBill::gridSettingsClick()
{
    if (!allowed(0))
        return;
    Tfrmgridsetting dialog(m_session.db, QStringLiteral("cqsalebill"), QString(), this);
    dialog.setWindowTitle(QStringLiteral("表格设置-") + m_caption);
    dialog.exec();
}

void TfrmSaleBill::saveWidthsClick()
{
    if (!allowed(110211))
        return;
    // Saves the line grid's column widths and order.
    SaveGridLayout(m_session.db, advgrid, m_caption, this);
}

// ---------------------------------------------------------------------------------------------
// Row commands

bool TfrmSaleBill::rowCommandAllowed()
{
    // Row commands work only in edit mode with the edit permission.
    if (!b_IfEdit || !allowed(110211))
        return false;
    // The command then sees the text still in an open editor.
    m_cells->commitOpenEditor();
    return true;
}

void TfrmSaleBill::addRowClick()
{
    if (rowCommandAllowed())
        appendRow();
}

void TfrmSaleBill::deleteRowClick()
{
    if (!rowCommandAllowed())
        return;
    // Nothing happens without a current cell.
    const int row = advgrid->currentIndex().row();
    if (row < 0)
        return;
    m_bill.clearRow(row);
    // The last remaining row is cleared but kept, so the grid never has zero rows.
    if (m_bill.rowCount() >= 2)
        m_lines->removeTableRow(row);
    else
        m_lines->refreshRows(row, row);
    UpdateTotals();
}

void TfrmSaleBill::moveRowClick(bool up)
{
    if (!rowCommandAllowed())
        return;
    const QModelIndex current = advgrid->currentIndex();
    if (!current.isValid())
        return;
    int top = current.row(), bottom = current.row(), left = current.column(), right = current.column();
    // With a selection, its first range is what moves, not just the current cell.
    const QItemSelection selection = advgrid->selectionModel()->selection();
    if (!selection.isEmpty()) {
        top = selection.first().top();
        bottom = selection.first().bottom();
        left = selection.first().left();
        right = selection.first().right();
    }
    const int step = up ? -1 : 1;
    // Nothing moves past the first or last row.
    if (up ? top <= 0 : bottom >= m_bill.rowCount() - 1)
        return;
    // The row beside the selection moves to its other side; the selection follows its rows.
    if (up)
        m_lines->moveTableRow(top - 1, bottom);
    else
        m_lines->moveTableRow(bottom + 1, top);
    // Example: rows 2 to 4 selected, moving up puts row 1 after row 4, and the current cell and
    // selection shift to rows 1 to 3.
    advgrid->setCurrentIndex(m_lines->index(current.row() + step, current.column()));
    advgrid->selectionModel()->select(QItemSelection(m_lines->index(top + step, left), m_lines->index(bottom + step, right)),
                                      QItemSelectionModel::ClearAndSelect);
}

void TfrmSaleBill::copyDownClick(bool wholeRow)
{
    if (!rowCommandAllowed())
        return;
    const QModelIndex current = advgrid->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    // On the last row a new row is appended first; at the line limit nothing is copied.
    if (row == m_bill.rowCount() - 1 && !appendRow())
        return;
    // Only the current column's cell, or every column for a whole row, is copied.
    for (int c = 0; c < m_bill.columnCount(); ++c)
        if (wholeRow || c == current.column())
            m_bill.setCellAt(row + 1, c, m_bill.cellAt(row, c));
    m_lines->refreshRows(row + 1, row + 1);
    UpdateTotals();
}

// ---------------------------------------------------------------------------------------------
// Customer field

void TfrmSaleBill::loadCustomerList()
{
    m_customers = CustomerList(m_session.db).load();
    // Clearing to zero rows first drops the cells of the previous list.
    m_customerTable.setRowCount(0);
    m_customerTable.setRowCount(m_customers.size());
    for (int r = 0; r < m_customers.size(); ++r) {
        const CustomerListItem &c = m_customers[r];
        // The cells follow CustomerColumn order, starting with a 1-based row number.
        const QString cells[] = {QString::number(r + 1), c.FItemID, c.fbianma, c.fname, c.fphone, c.faddress, c.FQUANPIN};
        for (int col = 0; col < 7; ++col)
            m_customerTable.setCellAt(r, col, cells[col]);
    }
    m_customerModel->refreshAll();
}

void TfrmSaleBill::showCustomerList()
{
    // No list opens when there are no customers.
    if (m_customers.isEmpty())
        return;
    // Just under the customer field, in window coordinates.
    const QPoint at = edcs->mapTo(this, QPoint(0, edcs->height() + 1));
    // Width: 2 for the frame plus every visible column and the scroll bar.
    int width = 2;
    for (int c = 0; c < m_customerTable.columnCount(); ++c)
        width += advcsgrid->isColumnHidden(c) ? 0 : advcsgrid->columnWidth(c);
    width += advcsgrid->verticalScrollBar()->sizeHint().width();
    // Up to 12 rows of 20 pixels plus the frame. Example: 30 customers give 242 pixels, 5 give
    // 102.
    const int height = qMin(12, int(m_customers.size())) * 20 + 2;
    // The list is kept 8 pixels inside the window.
    advcsgrid->setGeometry(at.x(), at.y(), qMin(width, this->width() - at.x() - 8), qMin(height, this->height() - at.y() - 8));
    // Raised so it draws over the header and the grid below.
    advcsgrid->raise();
    advcsgrid->show();
}

void TfrmSaleBill::selectCustomerRow(int row)
{
    // Marks the name cell current and scrolls to it.
    const QModelIndex index = m_customerModel->index(row, CsName);
    advcsgrid->setCurrentIndex(index);
    advcsgrid->scrollTo(index);
}

void TfrmSaleBill::edcsChange(const QString &text)
{
    if (m_settingCustomer)
        return;
    // Runs on every user keystroke; without a match the list closes.
    const int row = CustomerList::search(m_customers, text.trimmed());
    if (row < 0) {
        advcsgrid->hide();
        return;
    }
    showCustomerList();
    selectCustomerRow(row);
}

bool TfrmSaleBill::edcsKeyDown(int key)
{
    // Up and Down move in the list only while it is open.
    const bool listed = advcsgrid->isVisible() && !m_customers.isEmpty();
    const int current = advcsgrid->currentIndex().row();
    if (listed && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        const int last = int(m_customers.size()) - 1;
        // The selection wraps: Down past the last row goes to row 0, and Up from row 0 or from no
        // row goes to the last.
        int row = key == Qt::Key_Down ? current + 1 : current - 1;
        if (row > last)
            row = 0;
        if (row < 0)
            row = last;
        selectCustomerRow(row);
        const QString name = m_customers[row].fname.trimmed();
        // The name goes into the field under the m_settingCustomer guard, so no new search runs.
        if (!name.isEmpty()) {
            m_settingCustomer = true;
            edcs->setText(name);
            m_settingCustomer = false;
        }
        // The arrow key is taken, so the cursor in the field does not move.
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter with a row selected takes it and moves on to the address field; otherwise Enter
        // only moves on.
        if (listed && current >= 0)
            takeCustomerRow(current, true);
        else
            edcsaddress->setFocus();
        advcsgrid->hide();
        return true;
    }
    return false;
}

void TfrmSaleBill::takeCustomerRow(int row, bool toAddress)
{
    if (row < 0 || row >= m_customers.size())
        return;
    const QString name = m_customers[row].fname.trimmed();
    // A click on a nameless row does nothing; Enter still moves on.
    if (name.isEmpty() && !toAddress)
        return;
    if (!name.isEmpty()) {
        m_settingCustomer = true;
        edcs->setText(name);
        m_settingCustomer = false;
    }
    // Moving to the address field makes the customer field lose focus, which runs the fill. A
    // click keeps the focus, so the fill waits.
    if (toAddress)
        edcsaddress->setFocus();
    else
        edcs->setFocus();
    advcsgrid->hide();
}

void TfrmSaleBill::edcsExit()
{
    advcsgrid->hide();
    // A view-mode focus-out only closes the list.
    if (!b_IfEdit)
        return;
    // Counted for spsavebillClick, which uses it to tell whether the fill already ran.
    ++m_customerFills;
    // Filled from a customer nobody changed, the note is no more changed than before.
    const bool untouched = !isModified();
    // A DatabaseError here comes up through run().
    const CustomerFillResult r = CustomerFill(m_session.db, m_session.params).fill(edcs->text());
    // Writes the code always and the other fields only where the fill chose a value.
    for (const auto &[key, value] : r.headerValues())
        setHeaderText(key, value);
    if (r.edaddressItems) {
        const QString typed = edaddress->currentText();
        edaddress->clear();
        edaddress->addItems(*r.edaddressItems);
        // The delivery addresses change with the customer, but the typed address is kept.
        edaddress->setEditText(typed);
    }
    // Only unsaved bills are renumbered; an empty field gives nullopt and keeps the number.
    if (r.customerCode && !m_bill.isSaved())
        edBillNo->setText(BillNumbering(m_session.db, m_session.params).NextBillNumber(103, *r.customerCode));
    if (r.reloadQuickEntryList)
        m_quickLoaded = false;  // read again when the quick-entry list next opens
    // A fill that only reflects the customer counts as part of the baseline.
    if (untouched)
        markUnchanged();
}

// ---------------------------------------------------------------------------------------------
// Line grid

QString TfrmSaleBill::advgridCellValidate(int row, int column, const QString &text)
{
    // The calculation may change other cells and choose the next field.
    const CellOutcome outcome =
        LineCalculator(m_session.db, m_session.params).advgridCellValidate(m_bill, row, m_bill.columns()[column].ffieldname, text);
    // The planned jump is tied to this row; advgridAccepted carries it out when the editor closes.
    m_pendingRow = row;
    m_pendingField = outcome.nextField;
    if (!outcome.warning.isEmpty()) {
        // Shown once the cell is done; a box now would take the focus from its editor.
        QTimer::singleShot(0, this, [this, warning = outcome.warning] { Msg::warning(this, warning); });
    }
    // After an error the row is redrawn from the document, so the shown text follows what the
    // calculation kept.
    if (!outcome.error.isEmpty()) {
        m_lines->refreshRows(row, row);
        QTimer::singleShot(0, this, [this, error = outcome.error] { Msg::error(this, error); });
    }
    if (outcome.totalsChanged)
        UpdateTotals();
    // The model stores the returned value, not necessarily the typed text.
    return outcome.value;
}

void TfrmSaleBill::advgridAccepted(int row, int column)
{
    // The focus returns to the grid from the closed editor.
    advgrid->setFocus();
    // A jump planned for another row is not taken; the cell just moves right.
    if (m_pendingRow == row && !m_pendingField.isEmpty()) {
        const QString field = m_pendingField;
        goToCell(row, field);
    } else {
        moveRight(row, column);
    }
    // The plan is used once.
    m_pendingRow = -1;
    m_pendingField.clear();
}

void TfrmSaleBill::moveRight(int row, int column)
{
    // Walks the visual column order, so columns the user moved are followed.
    const QHeaderView *header = advgrid->horizontalHeader();
    // Hidden columns and ones narrower than kNarrowColumn are passed over.
    const auto wide = [&](int logical) { return logical >= 0 && !advgrid->isColumnHidden(logical) && advgrid->columnWidth(logical) >= kNarrowColumn; };
    for (int visual = header->visualIndex(column) + 1; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (wide(logical)) {
            advgrid->setCurrentIndex(m_lines->index(row, logical));
            return;
        }
    }
    // Past the last column: the next line, starting at the product code or else the name.
    if (row == m_bill.rowCount() - 1) {
        // Past the last row a new one is added, in edit mode only; view mode stops there.
        if (!b_IfEdit || !appendRow())
            return;
    }
    // The next line starts at the code when that column is visible and wide, else at the product
    // name.
    const int code = m_bill.columnOf(QStringLiteral("FBIANMA"));
    goToCell(row + 1, wide(code) ? QStringLiteral("FBIANMA") : QStringLiteral("FXINGHAO"));
}

void TfrmSaleBill::goToCell(int row, const QString &field)
{
    const int column = m_bill.columnOf(field);
    // An unknown field or a row out of range leaves the current cell where it is.
    if (column < 0 || row < 0 || row >= m_bill.rowCount())
        return;
    const QModelIndex index = m_lines->index(row, column);
    advgrid->setCurrentIndex(index);
    advgrid->scrollTo(index);
}

bool TfrmSaleBill::appendRow()
{
    // The document's line limit is never exceeded; the user is told.
    if (m_bill.rowCount() >= BillDocument::MaxLines) {
        Msg::warning(this, BillDocument::tooManyLinesText());
        return false;
    }
    // Inserted through the model so the grid shows the new row.
    m_lines->insertTableRows(m_bill.rowCount(), 1);
    return true;
}

void TfrmSaleBill::LOADPRODUCTDROPDOWNDATA()
{
    QList<QuickEntryItem> items;
    try {
        items = BillValueLists(m_session.db, m_session.params).quickEntryItems(edcs->text());
    } catch (const DatabaseError &) {
        // m_quickLoaded keeps its value, so a list never loaded is tried again at the next
        // opening.
        return;  // the list stays as it was
    }
    // Sorted as the drop-down looks the initials up.
    std::stable_sort(items.begin(), items.end(), [](const QuickEntryItem &a, const QuickEntryItem &b) {
        // A stable sort keeps the source's order among items with equal initials.
        return QString::compare(a.FXINGHAOPYM, b.FXINGHAOPYM, Qt::CaseInsensitive) < 0;
    });
    // m_quickItems must follow the table rows, since SELECTDROPDOWN's index refers to both.
    m_quickItems = items;
    m_quickTable.setRowCount(0);
    m_quickTable.setRowCount(items.size());
    for (int r = 0; r < items.size(); ++r) {
        const QuickEntryItem &i = items[r];
        m_quickTable.setCellAt(r, QkId, i.FMODELID);
        m_quickTable.setCellAt(r, QkCode, i.FBIANMA);
        m_quickTable.setCellAt(r, QkInitials, i.FXINGHAOPYM);
        m_quickTable.setCellAt(r, QkDescription, i.FNAME);
        m_quickTable.setCellAt(r, QkName, i.FXINGHAO);
        m_quickTable.setCellAt(r, QkSpec, i.FGUIGE);
    }
    m_quickModel->refreshAll();
    // The list is marked loaded only after a successful read.
    m_quickLoaded = true;
}

void TfrmSaleBill::SELECTDROPDOWN(int row, int item)
{
    // An index outside the list is ignored.
    if (item < 0 || item >= m_quickItems.size())
        return;
    std::optional<CellOutcome> outcome;
    try {
        outcome = QuickEntryFill(m_session.db, m_session.params).fillRow(m_bill, row, m_quickItems[item]);
    } catch (const DatabaseError &e) {
        // The line is as it was; say why.
        m_lines->refreshRows(row, row);
        const QString text = QStringLiteral("读取产品资料失败，本行没有改动。\n") + e.text();
        QTimer::singleShot(0, this, [this, text] { Msg::error(this, text); });
        return;
    }
    // nullopt from the fill leaves the row as it was.
    if (!outcome)
        return;
    m_lines->refreshRows(row, row);
    UpdateTotals();
    // The next accept on this row jumps to the field the fill chose.
    m_pendingRow = row;
    m_pendingField = outcome->nextField;
}

// ---------------------------------------------------------------------------------------------
// Barcode field and added products

void TfrmSaleBill::edtiaomaChange(const QString &text)
{
    const BarcodeEntry barcode(m_session.db, m_session.params);
    // The lookup runs only when BarcodeEntry agrees for typing and the user may edit.
    if (!barcode.looksUp(text, BarcodeEntry::Moment::Typing) || !allowed(110211))
        return;
    if (const qint64 id = barcode.product(text, BarcodeEntry::Moment::Typing)) {
        // Posted, so the line is added after this text-change handler has finished.
        QCoreApplication::postEvent(this, new BillAddProductEvent(id));
        // Clears the field for the next scan, keeping the focus on it.
        edtiaoma->clear();
        edtiaoma->setFocus();
    }
}

void TfrmSaleBill::edtiaomaExit()
{
    const BarcodeEntry barcode(m_session.db, m_session.params);
    // The same as while typing, but with the rules for leaving the field.
    if (!barcode.looksUp(edtiaoma->text(), BarcodeEntry::Moment::Leaving) || !allowed(110211))
        return;
    if (const qint64 id = barcode.product(edtiaoma->text(), BarcodeEntry::Moment::Leaving)) {
        QCoreApplication::postEvent(this, new BillAddProductEvent(id));
        edtiaoma->clear();
        // Queued, since the focus is leaving the field right now.
        QTimer::singleShot(0, edtiaoma, [this] { edtiaoma->setFocus(); });
    }
}

void TfrmSaleBill::addProductLine(qint64 modelId)
{
    // Commits an open editor so the new line does not lose its text.
    m_cells->commitOpenEditor();
    int row = 0;
    try {
        // Returns the row the product went into, or a negative value when the bill is full.
        row = LineCalculator(m_session.db, m_session.params).AddProductLine(m_bill, modelId);
    } catch (const DatabaseError &e) {
        // Nothing was added.
        Msg::error(this, QStringLiteral("读取产品资料失败，没有添加产品。\n") + e.text());
        return;
    }
    if (row < 0) {
        Msg::warning(this, BillDocument::tooManyLinesText());
        return;
    }
    // The whole grid is redrawn because the product may have taken a new or an existing row.
    showLines();
    advgrid->scrollTo(m_lines->index(row, 0));
    // The strip shows the new line at once rather than at the next calculation.
    UpdateTotals();
}

void TfrmSaleBill::exportClick()
{
    // The same permission check as allowed(), done inline.
    if (!HasPermission(m_session.db, 110213)) {
        Msg::info(this, PermissionRefusal());
        return;
    }
    // The grid is disabled while it is written out.
    advgrid->setEnabled(false);
    TSAVEGRID record{QString(), m_session.params.deliveryNoteCaption()};
    ExportGridToSpreadsheet(advgrid, record, this);
    // A failing log entry is reported, but the export has already been written.
    try {
        LogOperation(m_session.db, m_session.params.deliveryNoteCaption(), QStringLiteral("导出"), edBillNo->text().trimmed());
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
    // Re-enabled even when the log entry failed.
    advgrid->setEnabled(true);
}
