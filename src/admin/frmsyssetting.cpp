/*
 * System-settings dialog with five tabbed pages. The page builders register each parameter-backed
 * widget in m_fields, m_choices or m_combos, and in m_focusOf, keyed by parameter name. loadValues
 * fills them from the session's SystemParameters, and input() reads them back into a
 * SystemSettings::Input. Saving passes that input and the company edits to SystemSettings::save; a
 * refusal switches to its page and focuses the widget registered for its parameter. A few widgets,
 * such as the barcode switch, the backup radios and the numbering combo, are loaded and read by
 * hand.
 */
#include "frmsyssetting.h"

#include "bills/billtypes.h"
#include "bills/frmbillinfoedit.h"
#include "core/colourtext.h"
#include "core/databaseerror.h"
#include "core/parameterrules.h"
#include "core/picturestore.h"
#include "printing/frmprintparameters.h"
#include "printing/templatestore.h"
#include "ui/dialogbutton.h"
#include "ui/dialogkeys.h"
#include "ui/filedialog.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes a titled group box with its own grid and returns the grid through the grid argument.
// Column 3 stretches, so widgets in columns 0 to 2 keep their natural width and stay to the left.
QGroupBox *group(const QString &title, QGridLayout **grid)
{
    auto *box = new QGroupBox(title);
    *grid = new QGridLayout(box);
    (*grid)->setColumnStretch(3, 1);
    return box;
}

// Right-aligned caption for column 0, so captions line up against their fields.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TFRMSYSSETTING::TFRMSYSSETTING(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_session(session)
{
    setObjectName(QStringLiteral("TFRMSYSSETTING"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("系统设置"));
    resize(860, 640);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setDocumentMode(true);
    // The tab order must match the SystemSettings::Page values, because btnsaveClick turns a
    // refusal's page into a tab index with static_cast.
    m_pages->addTab(basicPage(), SystemSettings::pageCaption(SystemSettings::Page::Basic));
    m_pages->addTab(billingPage(), SystemSettings::pageCaption(SystemSettings::Page::Billing));
    m_pages->addTab(otherPage(), SystemSettings::pageCaption(SystemSettings::Page::Other));
    m_pages->addTab(numberingPage(), SystemSettings::pageCaption(SystemSettings::Page::Numbering));
    m_pages->addTab(companyPage(), SystemSettings::pageCaption(SystemSettings::Page::Company));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    auto *row = new QHBoxLayout;
    auto *upgrade = DialogButton(this, "Button1", QStringLiteral("升级数据库"));
    connect(upgrade, &QPushButton::clicked, this, &TFRMSYSSETTING::Button1Click);
    row->addWidget(upgrade);
    row->addStretch(1);
    auto *save = DialogButton(this, "btnsave", QStringLiteral("确定"));
    auto *close = DialogButton(this, "btnclose", QStringLiteral("取消"));
    row->addWidget(save);
    row->addWidget(close);
    layout->addLayout(row);
    connect(save, &QPushButton::clicked, this, &TFRMSYSSETTING::btnsaveClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after every page is built, since loading fills the widgets the builders registered.
    RunShowingErrors(this, [this] {
        loadLogo();
        loadBillTypes();
        loadValues();
    });
    m_pages->setCurrentIndex(0);
    // Enter moves through the fields of the page shown, and on its last field saves.
    auto *keys = new DialogKeys(this);
    keys->setDefaultButton(save);
    keys->watchFields();
}

TFRMSYSSETTING::~TFRMSYSSETTING()
{
    billgrid->setModel(nullptr);
}

// Puts a caption and an edit in columns 0 and 1, and registers the edit as a text parameter that
// is loaded and saved verbatim. It is also the focus target for that parameter's refusals.
QLineEdit *TFRMSYSSETTING::textField(QGridLayout *grid, int row, const char *name, const QString &text, const QString &parameter)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    grid->addWidget(caption(text), row, 0);
    grid->addWidget(edit, row, 1);
    m_fields.append({parameter, edit});
    m_focusOf.insert(parameter, edit);
    return edit;
}

QLineEdit *TFRMSYSSETTING::numberField(QGridLayout *grid, int row, const char *name, const QString &text, const QString &parameter, int low,
                                        int high)
{
    QLineEdit *edit = textField(grid, row, name, text, parameter);
    // The up-down steps the number; typing stays free so that "确定" has the last word.
    auto *updown = new QWidget;
    updown->setObjectName(QStringLiteral("ud") + QString::fromLatin1(name));
    auto *arrows = new QVBoxLayout(updown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Two arrows: up adds 1 and down subtracts 1, repeating while held.
    for (const int step : {1, -1}) {
        auto *arrow = new QToolButton(updown);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(16, 11);
        arrow->setAutoRepeat(true);
        arrows->addWidget(arrow);
        // Stepping clamps into [low, high], and text that isn't a number jumps to low. For
        // example, with bounds 3 to 20, "20" stepped up stays 20, a typed "25" stepped up becomes
        // 20, and "abc" becomes 3.
        connect(arrow, &QToolButton::clicked, edit, [edit, step, low, high] {
            bool ok = false;
            const int value = edit->text().trimmed().toInt(&ok);
            edit->setText(QString::number(ok ? std::clamp(value + step, low, high) : low));
        });
    }
    grid->addWidget(updown, row, 2, Qt::AlignLeft);
    return edit;
}

// Builds a row of exclusive radio buttons for one parameter, each carrying the value stored when
// it is ticked. The first radio is the focus target, so options must not be empty.
void TFRMSYSSETTING::choice(QGridLayout *grid, int row, const QString &text, const QString &parameter,
                            const QList<std::tuple<const char *, QString, QString>> &options)
{
    auto *line = new QHBoxLayout;
    Choice c{parameter, new QButtonGroup(this), {}};
    for (const auto &[name, label, value] : options) {
        auto *radio = new QRadioButton(label);
        radio->setObjectName(QString::fromLatin1(name));
        c.group->addButton(radio);
        // Options keep their (radio, value) pairs in order; loadValues ticks the one whose value
        // equals the stored text.
        c.options.append({radio, value});
        line->addWidget(radio);
    }
    line->addStretch(1);
    grid->addWidget(new QLabel(text), row, 0);
    grid->addLayout(line, row, 1, 1, 3);
    m_focusOf.insert(parameter, c.options.first().first);
    m_choices.append(c);
}

void TFRMSYSSETTING::yesNo(QGridLayout *grid, int row, const QString &text, const char *prefix, const QString &parameter)
{
    const QString p = QString::fromLatin1(prefix);
    // The QByteArrays keep the generated names alive while choice() turns them into object names.
    // For example, prefix "showdaxie" gives showdaxie_yes storing "1" and showdaxie_no storing
    // "0".
    const QByteArray yes = (p + QStringLiteral("_yes")).toLatin1(), no = (p + QStringLiteral("_no")).toLatin1();
    choice(grid, row, text, parameter, {{yes.constData(), QStringLiteral("是"), QStringLiteral("1")}, {no.constData(), QStringLiteral("否"), QStringLiteral("0")}});
}

// With an empty parameter the combo is built but not registered, so it must be loaded and saved by
// hand, as cbBILLNOSTYLE is.
QComboBox *TFRMSYSSETTING::combo(QGridLayout *grid, int row, const char *name, const QString &text, const QString &parameter,
                                 const QStringList &items, bool editable)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(items);
    box->setMinimumWidth(180);
    grid->addWidget(caption(text), row, 0);
    grid->addWidget(box, row, 1);
    if (!parameter.isEmpty()) {
        m_combos.append({parameter, box});
        m_focusOf.insert(parameter, box);
    }
    return box;
}

QWidget *TFRMSYSSETTING::basicPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *g = nullptr;

    layout->addWidget(group(QStringLiteral("通用设置"), &g));
    numberField(g, 0, "edtiaomaqty", QStringLiteral("条形码构成的最少位数:"), QStringLiteral("条形码最短长度"), 3, 20);
    numberField(g, 1, "edAutoSearchDay", QStringLiteral("查询单据时自动查单天数:"), QStringLiteral("自动查单天数"), 2, 20000);
    textField(g, 2, "edTIAOMAINPUTQTY", QStringLiteral("条码开单自动输入数量:"), QStringLiteral("条码自动输入数量"));
    numberField(g, 3, "edDefRowCount", QStringLiteral("默认单据行数:"), QStringLiteral("默认单据行数"), 3, 99);
    textField(g, 4, "edDEFAULTSHUILV", QStringLiteral("默认税率:"), QStringLiteral("默认税率"));
    cbtiaomastart = new QCheckBox(QStringLiteral("启用条码功能"));
    cbtiaomastart->setObjectName(QStringLiteral("cbtiaomastart"));
    g->addWidget(cbtiaomastart, 5, 1);
    textField(g, 6, "eddefaultcs", QStringLiteral("默认客户名称:"), QStringLiteral("默认客户"));

    layout->addWidget(group(QStringLiteral("通用参数"), &g));
    choice(g, 0, QStringLiteral("录入单据时,产品描述、名称、规格列取数来源于:"), QStringLiteral("销售单列取数来自"),
           {{"rbcpk", QStringLiteral("产品库"), QStringLiteral("1")}, {"rbxsd", QStringLiteral("单据"), QStringLiteral("2")},
            {"rbkhcp", QStringLiteral("客户独立产品"), QStringLiteral("3")}});
    choice(g, 1, QStringLiteral("产品库中,[名称+规格]重复时的处理方式:"), QStringLiteral("产品重复处理方式"),
           {{"rbnorepeat", QStringLiteral("不允许重复"), QStringLiteral("1")}, {"rballowrepeat", QStringLiteral("提示,但允许重复"), QStringLiteral("2")}});
    choice(g, 2, QStringLiteral("单据保存时,唯一性判断选项:"), QStringLiteral("名称型号规格"),
           {{"rbxg1", QStringLiteral("名称规格必录其一"), QStringLiteral("1")}, {"rbxg2", QStringLiteral("名称规格必录"), QStringLiteral("2")},
            {"rbxg3", QStringLiteral("描述名称规格必录其一"), QStringLiteral("3")}});
    choice(g, 3, QStringLiteral("单据保存成功时，提示方式:"), QStringLiteral("保存成功是否提示"),
           {{"rbsavehint", QStringLiteral("弹出提示"), QStringLiteral("1")}, {"rbnosavehint", QStringLiteral("不提示（有误仍提示）"), QStringLiteral("0")}});
    yesNo(g, 4, QStringLiteral("单据保存成功时，自动开新单:"), "AutoNewBill", QStringLiteral("保存成功,自动开新单"));
    yesNo(g, 5, QStringLiteral("单据录入界面是否显示大写金额:"), "showdaxie", QStringLiteral("显示大写"));
    yesNo(g, 6, QStringLiteral("单据录入界面是否显示重量合计:"), "SHOWWEIGHT", QStringLiteral("是否显示重量合计"));
    yesNo(g, 7, QStringLiteral("显示主界面LOGO图片:"), "SHOWMAINLOGO", QStringLiteral("显示主界面LOGO"));
    choice(g, 8, QStringLiteral("查单界面数据展示方式:"), QStringLiteral("查单界面数据展示方式"),
           {{"BILLSHOWSTYLE_1", QStringLiteral("平铺方式"), QStringLiteral("1")}, {"BILLSHOWSTYLE_0", QStringLiteral("直列方式"), QStringLiteral("0")}});

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(group(QStringLiteral("其他设置"), &g));
    // The folder travels with "是"; "否" stores no folder.
    auto *backup = new QButtonGroup(this);
    AUTOBACKUP_yes = new QRadioButton(QStringLiteral("是"));
    AUTOBACKUP_yes->setObjectName(QStringLiteral("AUTOBACKUP_yes"));
    auto *AUTOBACKUP_no = new QRadioButton(QStringLiteral("否"));
    AUTOBACKUP_no->setObjectName(QStringLiteral("AUTOBACKUP_no"));
    backup->addButton(AUTOBACKUP_yes);
    backup->addButton(AUTOBACKUP_no);
    g->addWidget(new QLabel(QStringLiteral("系统关闭时备份数据:")), 0, 0);
    g->addWidget(AUTOBACKUP_yes, 0, 1);
    g->addWidget(AUTOBACKUP_no, 0, 2);
    AUTOBACKUPDirectory = new QLineEdit;
    AUTOBACKUPDirectory->setObjectName(QStringLiteral("AUTOBACKUPDirectory"));
    g->addWidget(caption(QStringLiteral("存放目录:")), 1, 0);
    g->addWidget(AUTOBACKUPDirectory, 1, 1, 1, 3);
    // A refusal about the backup parameter focuses the folder edit, since the radio pair itself is
    // not registered.
    m_focusOf.insert(QStringLiteral("退出时自动备份数据库"), AUTOBACKUPDirectory);
    // The folder edit follows the 是 radio. loadValues still sets its enabled state directly,
    // because toggled is not emitted when the check state does not change.
    connect(AUTOBACKUP_yes, &QRadioButton::toggled, AUTOBACKUPDirectory, &QWidget::setEnabled);

    bottom->addWidget(group(QStringLiteral("单据状态颜色设置"), &g));
    const QStringList colours = {QStringLiteral("clWhite"), QStringLiteral("clMoneyGreen"), QStringLiteral("clSkyBlue"), QStringLiteral("clCream"),
                                 QStringLiteral("clYellow"), QStringLiteral("clAqua"), QStringLiteral("clSilver"), QStringLiteral("clRed"),
                                 QStringLiteral("clLime"), QStringLiteral("$FFFFFFFF")};
    const struct
    {
        const char *name, *text, *parameter;
    } boxes[] = {{"C_WDY", "未打印单据颜色:", "未打印的颜色"},
                 {"C_YDY", "已打印单据颜色:", "已打印的颜色"},
                 {"C_YQH", "已签回单据颜色:", "已签回的颜色"},
                 {"C_YZF", "已作废单据颜色:", "已作废的颜色"}};
    for (int i = 0; i < 4; ++i) {
        // Editable, so any colour text can be typed. Each listed item gets a swatch from
        // ColourFromText, or white when the text gives no valid colour.
        QComboBox *box = combo(g, i, boxes[i].name, QString::fromUtf8(boxes[i].text), QString::fromUtf8(boxes[i].parameter), colours, true);
        for (int k = 0; k < box->count(); ++k) {
            QPixmap swatch(14, 14);
            const QColor colour = ColourFromText(box->itemText(k));
            swatch.fill(colour.isValid() ? colour : QColor(Qt::white));
            box->setItemIcon(k, swatch);
        }
    }
    layout->addLayout(bottom);
    layout->addStretch(1);
    return page;
}

QWidget *TFRMSYSSETTING::billingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *g = nullptr;
    layout->addWidget(group(QStringLiteral("控制项"), &g));
    int r = 0;
    yesNo(g, r++, QStringLiteral("自动保存销售送货单成本价:"), "AutoSaveCB", QStringLiteral("自动保存送货单成本价"));
    yesNo(g, r, QStringLiteral("销售单据中自动填充的单价需要乘以客户折扣率:"), "PRICEZHEKOU", QStringLiteral("销售送货单价使用客户折扣率"));
    // The radios are found by the names yesNo generated from the prefix "PRICEZHEKOU", so the
    // prefix and these names must change together.
    for (const char *name : {"PRICEZHEKOU_yes", "PRICEZHEKOU_no"})
        page->findChild<QWidget *>(QString::fromLatin1(name))->setToolTip(QStringLiteral("客户折扣率请在客户管理中进行维护"));
    ++r;
    // Not editable: loadValues selects by exact text, and a stored value missing from the list
    // selects nothing, which input() then writes back unchanged.
    combo(g, r++, "edPriceSource", QStringLiteral("销售单据中，自动填充的单价来源于:"), QStringLiteral("填充单据单价来源于"),
          {QStringLiteral("出厂价"), QStringLiteral("销售价1"), QStringLiteral("销售价2"), QStringLiteral("销售价3"), QStringLiteral("销售价4"),
           QStringLiteral("销售价5"), QStringLiteral("最近该产品售价"), QStringLiteral("最近该客户售价"), QStringLiteral("客户关联产品价格")},
          false);
    combo(g, r++, "edCSINFOSOURCE", QStringLiteral("销售单据中，自动填充的客户资料来源于:"), QStringLiteral("自动填充的客户资料来源"),
          {QStringLiteral("最近单据"), QStringLiteral("客户资料")}, false);
    yesNo(g, r++, QStringLiteral("自动记录客户信息到客户资料库中:"), "AUTOSAVECSINFO", QStringLiteral("自动记录客户信息到客户资料库中"));
    yesNo(g, r++, QStringLiteral("送货单保存时，如成本价格为零，则取单价列值:"), "rbzeroprice", QStringLiteral("送货单自动填写个人成本"));
    yesNo(g, r++, QStringLiteral("自动填充单据单价和成本价格:"), "AutoFillPrice", QStringLiteral("自动填充单据单价"));
    // The leading empty entry means no particular template; the others are the template names
    // TemplateStore lists for 103.
    QStringList templates{QString()};
    for (const TemplateRow &t : TemplateStore(m_session.db, m_session.appFolder).list(103))
        templates << t.name;
    combo(g, r++, "cbONLYMODULE", QStringLiteral("使用指定打印模板打印送货单:"), QStringLiteral("使用指定打印模板打印送货单"), templates, false);
    yesNo(g, r++, QStringLiteral("是否根据规格推导计算数量(支持乘法):"), "GuigeToQty", QStringLiteral("根据规格推导计算数量"));
    textField(g, r++, "edGuigeToQtyFM", QStringLiteral("分母参数:"), QStringLiteral("规格推导计算数量后分母参数"))
        ->setToolTip(QStringLiteral("即规格采用乘法推导后，除以该参数。"));
    textField(g, r++, "edGuigeToQtyFG", QStringLiteral("根据规格推导计算数量时，数字间的分隔符号:"), QStringLiteral("规格推导计算数量分隔符"));
    yesNo(g, r++, QStringLiteral("记忆送货单中的备注:"), "REMSALEMEMO", QStringLiteral("记忆送货单中的备注"));
    yesNo(g, r++, QStringLiteral("自动记录产品信息到产品库中:"), "AUTOSAVEMODEL", QStringLiteral("自动记录产品资料到产品库中"));
    // There is only one option, so a stored value other than "0" shows nothing ticked and is kept
    // when saving.
    choice(g, r++, QStringLiteral("推导性数量的算法:"), QStringLiteral("推导性数量的算法"), {{"TUIDAOSUANFA_0", QStringLiteral("①*②*③*④"), QStringLiteral("0")}});
    layout->addStretch(1);
    return page;
}

QWidget *TFRMSYSSETTING::otherPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *g = nullptr;
    layout->addWidget(group(QStringLiteral("数据精度"), &g));
    const struct
    {
        const char *name, *text, *parameter;
    } fields[] = {{"edqtyround", "数量精度:", "数量精度"},
                  {"edpriceround", "单价精度:", "单价精度"},
                  {"edjineround", "金额精度:", "金额精度"},
                  {"edweightround", "重量精度:", "重量精度"}};
    for (int i = 0; i < 4; ++i) {
        // Editable, with the preset patterns as items. An empty stored value loads as "#0.00" (see
        // loadValues).
        QComboBox *box = combo(g, i, fields[i].name, QString::fromUtf8(fields[i].text), QString::fromUtf8(fields[i].parameter),
                               ParameterRules::precisionPatterns(), true);
        auto *example = new QLabel;
        example->setObjectName(QStringLiteral("ex") + QString::fromLatin1(fields[i].name));
        g->addWidget(example, i, 2, 1, 2);
        // Leaving the edit checks the pattern, warning and refocusing if it is invalid. A text
        // change only refreshes the example label.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, example] { precisionLeft(box, example); });
        connect(box, &QComboBox::currentTextChanged, example, [example](const QString &pattern) {
            bool ok = false;
            // The validity flag is not used while typing; only precisionLeft acts on it.
            example->setText(QStringLiteral("例子:") + SystemSettings::precisionExample(pattern, &ok));
        });
    }
    layout->addWidget(group(QStringLiteral("打印相关"), &g));
    // The print parameters are embedded as a child widget with the database, and input() collects
    // nothing from it.
    g->addWidget(new TfrmPrintParameters(m_session.db), 0, 0, 1, 4);
    layout->addStretch(1);
    return page;
}

QWidget *TFRMSYSSETTING::numberingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("可以编辑单据的标题文字以及单据编号的前缀"));
    auto *sbbilledit = new QToolButton;
    sbbilledit->setObjectName(QStringLiteral("sbbilledit"));
    sbbilledit->setText(QStringLiteral("编辑选中行"));
    connect(sbbilledit, &QToolButton::clicked, this, &TFRMSYSSETTING::sbbilleditClick);
    bar->addWidget(hint);
    bar->addStretch(1);
    bar->addWidget(sbbilledit);
    layout->addLayout(bar);

    // ftypeid has zero width; sbbilleditClick reads it to open the chosen bill type.
    m_billTable = GridTable({FixedColumn(QStringLiteral("FNO"), QString(), 30, 0), FixedColumn(QStringLiteral("ftypeid"), QStringLiteral("ftypeid"), 0),
                             FixedColumn(QStringLiteral("FName"), QStringLiteral("单据名称"), 120),
                             FixedColumn(QStringLiteral("FCaptionName"), QStringLiteral("显示名称"), 160),
                             FixedColumn(QStringLiteral("FPrefix"), QStringLiteral("编号前缀"), 90),
                             FixedColumn(QStringLiteral("FDescription"), QStringLiteral("说明"), 260, 1)});
    billgrid = new TextGridView;
    billgrid->setObjectName(QStringLiteral("billgrid"));
    m_billModel = new TextGridModel(&m_billTable, billgrid);
    billgrid->setModel(m_billModel);
    billgrid->applyColumnSettings();
    billgrid->useAsRowList();
    billgrid->setMaximumHeight(200);
    // A double-click does the same as the 编辑选中行 button.
    connect(billgrid, &QAbstractItemView::doubleClicked, this, &TFRMSYSSETTING::sbbilleditClick);
    layout->addWidget(billgrid);

    QGridLayout *g = nullptr;
    layout->addWidget(group(QStringLiteral("单据编号规则"), &g));
    // Registered by hand because its stored value is the 1-based scheme number, not the item text;
    // loadValues and input() convert between the two.
    cbBILLNOSTYLE = combo(g, 0, "cbBILLNOSTYLE", QStringLiteral("单据编号方式:"), QString(), SystemSettings::numberingSchemes(), false);
    m_focusOf.insert(QStringLiteral("单据编号方式"), cbBILLNOSTYLE);
    numberField(g, 1, "edBILLNODECIMAL", QStringLiteral("流水编号位数:"), QStringLiteral("单据编号流水号位数"), 2, 10);
    textField(g, 2, "edBEGINBILLNO", QStringLiteral("起始单号:"), QStringLiteral("起始单号"));
    // A leading empty entry allows no default printer. The other items are this machine's
    // printers, so a stored name from another PC matches none of them.
    combo(g, 3, "edPRINTERNAME", QStringLiteral("默认打印机:"), QStringLiteral("默认打印机"), QStringList{QString()} + QPrinterInfo::availablePrinterNames(),
          false);
    auto *btnprintregister = new QPushButton(QStringLiteral("重新注册打印控件"));
    btnprintregister->setObjectName(QStringLiteral("btnprintregister"));
    btnprintregister->setAutoDefault(false);
    connect(btnprintregister, &QPushButton::clicked, this, &TFRMSYSSETTING::btnprintregisterClick);
    g->addWidget(btnprintregister, 4, 1, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget *TFRMSYSSETTING::companyPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *form = new QGridLayout;
    // Shown in the order of the page, saved in the order of SystemSettings::companyFields().
    const char *shown[] = {"FCName", "FCSimpleName", "FCSEnglishName", "FCAddress", "FCEnglishAddress", "FCPhone", "FCFax",
                           "FCLinker", "FCPostCode", "FCMail", "FCHttp", "FBank", "FAccount", "FShuihao"};
    int row = 0;
    for (const char *column : shown) {
        const QString c = QString::fromLatin1(column);
        // Each shown column is looked up in companyFields(), which supplies its caption. A column
        // with no entry there is skipped.
        for (const SystemSettings::CompanyField &f : SystemSettings::companyFields()) {
            if (f.column != c)
                continue;
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("ed") + c);
            edit->setMinimumWidth(320);
            form->addWidget(caption(f.caption), row, 0);
            form->addWidget(edit, row++, 1);
            // m_company maps each column to its edit. loadValues and btnsaveClick both walk it, so
            // only the columns shown here are loaded and saved.
            m_company.insert(c, edit);
        }
    }
    form->setRowStretch(row, 1);
    layout->addLayout(form, 1);

    auto *right = new QVBoxLayout;
    APLOGO = new QLabel;
    APLOGO->setObjectName(QStringLiteral("APLOGO"));
    APLOGO->setFixedSize(200, 180);
    APLOGO->setFrameShape(QFrame::Box);
    APLOGO->setAlignment(Qt::AlignCenter);
    APLOGO->setToolTip(QStringLiteral("双击更换图片,GIF格式,200*180"));
    // A double-click on the logo is caught in eventFilter.
    APLOGO->installEventFilter(this);
    right->addWidget(APLOGO);
    auto *note = new QLabel(QStringLiteral("双击左边的公司LOGO图即可进行更换\n公司LOGO图像大小建议为:200*180"));
    auto *note2 = new QLabel(QStringLiteral("提示：此LOGO图可通过设置，在打印模板中打印出来。"));
    note2->setWordWrap(true);
    note2->setMaximumWidth(220);
    right->addWidget(note);
    right->addWidget(note2);
    right->addStretch(1);
    layout->addLayout(right);
    return page;
}

bool TFRMSYSSETTING::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == APLOGO && event->type() == QEvent::MouseButtonDblClick) {
        logoDoubleClick();
        // The double-click is consumed, so the label does nothing further with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFRMSYSSETTING::loadLogo()
{
    // An empty path or an unreadable picture clears the label. Otherwise the picture is scaled to
    // the label's 200×180, keeping its aspect ratio.
    const QString path = PictureStore(m_session.db, m_session.appFolder).load(QStringLiteral("COMLOGO.gif"));
    const QPixmap picture(path);
    APLOGO->setPixmap(path.isEmpty() || picture.isNull() ? QPixmap()
                                                          : picture.scaled(APLOGO->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFRMSYSSETTING::loadBillTypes()
{
    // The selected row is remembered before the table is rebuilt.
    const int current = billgrid->currentIndex().row();
    const QList<BillType> types = BillTypes(m_session.db).visibleTypes();
    m_billTable.setRowCount(0);
    // FNO is a 1-based row counter built here, not a stored value.
    for (int r = 0; r < types.size(); ++r)
        m_billTable.appendRow({QString::number(r + 1), QString::number(types[r].FTypeID), types[r].FName, types[r].FCaptionName, types[r].FPrefix,
                               types[r].FDescription});
    m_billModel->refreshAll();
    // The selection is restored and clamped to the last row. For example, if row 5 was selected
    // and only 4 types remain, row 3 is selected, in the FName column.
    if (current >= 0 && !types.isEmpty())
        billgrid->setCurrentIndex(m_billModel->index(std::min(current, static_cast<int>(types.size()) - 1), 2));
}

// Fills the widgets from the stored parameters and the company record, and writes nothing back.
void TFRMSYSSETTING::loadValues()
{
    const SystemParameters &p = m_session.params;
    for (const Field &f : m_fields)
        f.edit->setText(p.value(f.parameter));
    for (const Choice &c : m_choices) {
        // A stored value that is none of the options leaves every option unticked.
        c.group->setExclusive(false);
        // Exclusivity is off during this loop because an exclusive group won't let its checked
        // radio be unchecked. It is restored once every radio is set.
        for (const auto &[radio, value] : c.options)
            radio->setChecked(p.value(c.parameter) == value);
        c.group->setExclusive(true);
    }
    for (const Combo &c : m_combos) {
        QString value = p.value(c.parameter);
        // Only the Other page's combos, the four precision patterns, fall back to "#0.00" when the
        // stored value is empty.
        if (SystemSettings::pageOf(c.parameter) == SystemSettings::Page::Other && value.isEmpty())
            value = QStringLiteral("#0.00");
        if (c.box->isEditable()) {
            c.box->setCurrentText(value);
        } else {
            // findText gives -1 for an unknown value, which leaves the combo blank; input() then
            // keeps the stored value.
            const int index = c.box->findText(value);
            c.box->setCurrentIndex(index);
        }
    }
    cbtiaomastart->setChecked(p.value(QStringLiteral("启用条码功能")) == QLatin1String("1"));
    const QString backup = p.value(QStringLiteral("退出时自动备份数据库"));
    AUTOBACKUP_yes->setChecked(!backup.isEmpty());
    // The 否 radio is not kept in a member, so it is found by its object name.
    findChild<QRadioButton *>(QStringLiteral("AUTOBACKUP_no"))->setChecked(backup.isEmpty());
    AUTOBACKUPDirectory->setText(backup);
    AUTOBACKUPDirectory->setEnabled(!backup.isEmpty());
    bool ok = false;
    const int scheme = p.value(QStringLiteral("单据编号方式")).toInt(&ok);
    // Scheme numbers are 1-based, so "3" selects index 2. A non-number, 0, or a number past the
    // list selects nothing.
    cbBILLNOSTYLE->setCurrentIndex(ok && scheme >= 1 && scheme <= cbBILLNOSTYLE->count() ? scheme - 1 : -1);
    const QHash<QString, QString> company = SystemSettings(m_session.db).company();
    for (auto it = m_company.cbegin(); it != m_company.cend(); ++it)
        it.value()->setText(company.value(it.key()));
}

// Builds the values to save from the widgets, falling back to the stored parameter wherever a
// widget shows no choice.
SystemSettings::Input TFRMSYSSETTING::input() const
{
    const SystemParameters &p = m_session.params;
    SystemSettings::Input in;
    // Text fields go back exactly as typed, untouched ones included.
    for (const Field &f : m_fields)
        in.values.insert(f.parameter, f.edit->text());
    for (const Choice &c : m_choices) {
        // Starts from the stored value, so a group with nothing ticked saves what was there
        // before.
        QString value = p.value(c.parameter);
        for (const auto &[radio, option] : c.options)
            if (radio->isChecked())
                value = option;
        in.values.insert(c.parameter, value);
    }
    // A list showing nothing (its stored text is not among its items, such as a printer of
    // another PC) writes the stored text back.
    for (const Combo &c : m_combos)
        in.values.insert(c.parameter, c.box->isEditable() || c.box->currentIndex() >= 0 ? c.box->currentText() : p.value(c.parameter));
    // The barcode switch stores "1" or "0", matching the test in loadValues.
    in.values.insert(QStringLiteral("启用条码功能"), cbtiaomastart->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The radio choice travels apart from the folder text, which is sent as typed even when 否 is
    // ticked.
    in.backupAtExit = AUTOBACKUP_yes->isChecked();
    in.values.insert(QStringLiteral("退出时自动备份数据库"), AUTOBACKUPDirectory->text());
    const int scheme = cbBILLNOSTYLE->currentIndex();
    // Converts the index back to the 1-based number: index 0 saves "1", and no selection saves an
    // empty string.
    in.values.insert(QStringLiteral("单据编号方式"), scheme < 0 ? QString() : QString::number(scheme + 1));
    return in;
}

void TFRMSYSSETTING::precisionLeft(QComboBox *box, QLabel *example)
{
    bool ok = false;
    example->setText(QStringLiteral("例子:") + SystemSettings::precisionExample(box->currentText(), &ok));
    // An invalid pattern brings a warning and puts focus back on the box.
    if (!ok) {
        Msg::warning(this, QStringLiteral("数据精度格式设置错误！"));
        box->setFocus();
    }
}

// The company edits are collected apart from input() because they go to save as their own
// argument.
void TFRMSYSSETTING::btnsaveClick()
{
    QHash<QString, QString> company;
    for (auto it = m_company.cbegin(); it != m_company.cend(); ++it)
        company.insert(it.key(), it.value()->text());
    std::optional<SystemSettings::Refusal> refusal;
    // If RunShowingErrors reports a failure, the dialog stays open and nothing more is shown here.
    if (!RunShowingErrors(this, [&] { refusal = SystemSettings(m_session.db).save(input(), company, m_session.params); }))
        return;
    if (refusal) {
        // A refusal carries its page and parameter: the page becomes the current tab, and the
        // widget registered in m_focusOf for the parameter, if any, gets focus.
        Msg::warning(this, refusal->message);
        m_pages->setCurrentIndex(static_cast<int>(refusal->page));
        if (QWidget *field = m_focusOf.value(refusal->parameter))
            field->setFocus();
        return;
    }
    // m_saved is set only after a save that stored the values, just before the dialog is accepted.
    m_saved = true;
    accept();
}

void TFRMSYSSETTING::sbbilleditClick()
{
    const QModelIndex current = billgrid->currentIndex();
    // Also guards against a current index left over from before the table shrank.
    if (!current.isValid() || current.row() >= m_billTable.rowCount())
        return;
    // The edit dialog gets the bill type's id from the hidden ftypeid column.
    TfrmBillInfoEdit dialog(m_session.db, m_billTable.cell(current.row(), QStringLiteral("ftypeid")).toInt(), this);
    dialog.exec();
    // The list is reloaded whatever the edit dialog returned, keeping the selection as
    // loadBillTypes restores it.
    RunShowingErrors(this, [this] { loadBillTypes(); });
}

void TFRMSYSSETTING::logoDoubleClick()
{
    const QString path = FileDialog::openFile(this, QStringLiteral("图片文件|*.GIF;*.PNG;*.JPG;*.JPEG;*.BMP"), QStringLiteral("GIF"));
    // Nothing happens when the file dialog is cancelled or the chosen path does not exist.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString message;
    bool stored = false;
    // There are two kinds of failure: an error caught by RunShowingErrors, or storeLogo returning
    // false with a message. The logo is reloaded only after a stored file.
    if (!RunShowingErrors(this, [&] { stored = SystemSettings(m_session.db).storeLogo(m_session.appFolder, path, &message); }))
        return;
    if (!stored) {
        Msg::warning(this, message);
        return;
    }
    loadLogo();
}

void TFRMSYSSETTING::btnprintregisterClick()
{
    QString message;
    // The message is shown either way: as information on success and as an error otherwise.
    if (SystemSettings::checkReportEngine(&message))
        Msg::info(this, message);
    else
        Msg::error(this, message);
}

void TFRMSYSSETTING::Button1Click()
{
    QString message;
    // The upgrade runs straight from the button, with no confirmation here and outside
    // RunShowingErrors; its message is shown as information or as an error.
    if (SystemSettings(m_session.db).upgradeDatabase(&message))
        Msg::info(this, message);
    else
        Msg::error(this, message);
}
