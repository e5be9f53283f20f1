/*
 * Hosts the template designer window: a palette of control kinds on the left, the drawing canvas
 * in a scroll area, and tabs for properties, the detail grid, the page and a live preview. Every
 * panel edits the one shared ReportDesign, and their edited and selectionChanged signals all lead
 * into edited() and selectionChanged(). Those two redraw the canvas, refresh the edit bar and
 * panels, rebuild the background, reload the property page, update the title and restart the
 * preview timer. Property widgets write back through editControl, which is muted by m_loading
 * while loadProperties fills them. The template file is loaded on the first show, saved by
 * btnSaveClick, and reject asks before unsaved changes are dropped.
 */
#include "frmreportdesign.h"
#include "core/pictures.h"

#include "printselection.h"
#include "reports/customerstatement.h"

#include "billprinter.h"
#include "frmprintpreview.h"
#include "formbackground.h"
#include "frmreportcanvas.h"
#include "frmreportdesignbar.h"
#include "printchoices.h"
#include "designkit.h"
#include "frmreportgridpanel.h"
#include "frmreportpagepanel.h"
#include "printdocument.h"
#include "reportrenderer.h"
#include "ui/session.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "ui/dialogbutton.h"
#include "ui/filedialog.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace DesignKit;

// Colours offered for a control; any other as #rrggbb.
const QList<QPair<QString, QColor>> &colours()
{
    // Built once on first call; the order here is the order of the colour box, and colourText and
    // the cbcolor handler both look names up in this list.
    static const QList<QPair<QString, QColor>> list = {{QStringLiteral("黑色"), QColor(0, 0, 0)},
                                                       {QStringLiteral("红色"), QColor(0xC0, 0, 0)},
                                                       {QStringLiteral("蓝色"), QColor(0, 0x40, 0xC0)},
                                                       {QStringLiteral("深灰"), QColor(0x55, 0x55, 0x55)},
                                                       {QStringLiteral("绿色"), QColor(0, 0x80, 0x30)}};
    return list;
}

// Gives the listed name when the colour matches an entry exactly, otherwise QColor::name's #rrggbb
// form. For example QColor(0xC0, 0, 0) yields the second listed name, while QColor(0xC1, 0, 0)
// yields "#c10000". The cbcolor handler parses both forms back.
QString colourText(const QColor &colour)
{
    for (const auto &c : colours())
        if (c.second == colour)
            return c.first;
    return colour.name();
}

// Label for the head of the control property page; a kind not listed in the switch gets an empty
// string.
QString kindName(ReportControl::Kind kind)
{
    switch (kind) {
    case ReportControl::Text: return QStringLiteral("文字");
    case ReportControl::Field: return QStringLiteral("字段");
    case ReportControl::Parameter: return QStringLiteral("参数");
    case ReportControl::Image: return QStringLiteral("图片");
    case ReportControl::Line: return QStringLiteral("线条");
    case ReportControl::Box: return QStringLiteral("方框");
    case ReportControl::PageNumber: return QStringLiteral("页码");
    case ReportControl::Sum: return QStringLiteral("合计");
    case ReportControl::Capitals: return QStringLiteral("大写金额");
    case ReportControl::Barcode: return QStringLiteral("条码");
    }
    return {};
}

// One entry per palette button, listed top to bottom: name becomes the object name, text the
// caption, and hint the tooltip, to which buildPalette appends the click-to-place instruction.
const struct
{
    const char *name;
    ReportControl::Kind kind;
    const char *text;
    const char *hint;
} kPalette[] = {
    {"tooltext", ReportControl::Text, "文字", "固定文字，可含 {字段名}"},
    {"toolfield", ReportControl::Field, "字段", "单据的一个字段"},
    {"toolparameter", ReportControl::Parameter, "参数", "本单总金额、上单总金额"},
    {"toolsum", ReportControl::Sum, "合计", "明细一列的合计"},
    {"toolcapitals", ReportControl::Capitals, "大写金额", "合计的中文大写"},
    {"toolpage", ReportControl::PageNumber, "页码", "第 N 页 / 共 M 页"},
    {"toolimage", ReportControl::Image, "LOGO", "公司LOGO或图片"},
    {"toolbarcode", ReportControl::Barcode, "条码", "单据编号的条码"},
    {"toolline", ReportControl::Line, "线条", "直线"},
    {"toolbox", ReportControl::Box, "方框", "矩形框"},
};

} // namespace



// Builds all widgets, but the template is not read here; that waits for FormShow on the first
// show. The last step sets the canvas to the paper's real size on this screen.
TReportDesignForm::TReportDesignForm(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("ReportDesignForm"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("模板设计"));
    resize(1320, 860);  // the size it takes when the user restores it
    setWindowState(Qt::WindowMaximized);

    // Tool bar: save, zoom, preview; the editing commands in a strip under it.
    PrintToolBar toolbar(this);
    QWidget *bar = toolbar.widget;
    QHBoxLayout *barRow = toolbar.row;
    // Captures toolbar by reference, so it is only valid while the constructor runs, which is the
    // only place it is called.
    const auto barButton = [&toolbar](const char *name, const QString &text) { return toolbar.add(name, text); };
    QToolButton *btnSave = barButton("btnSave", QStringLiteral("保存模板"));
    QToolButton *btnSaveClose = barButton("btnSaveClose", QStringLiteral("保存并关闭"));
    barRow->addSpacing(12);
    barRow->addWidget(new QLabel(QStringLiteral("显示比例:"), bar));
    // Index 0 means fit to width; every other entry is parsed as a number once its '%' is stripped
    // in the currentIndexChanged handler below.
    QComboBox *cbzoom = combo(bar, "cbzoom", {QStringLiteral("适合宽度"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                                               QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%")},
                              false);
    barRow->addWidget(cbzoom);
    barRow->addSpacing(12);
    QToolButton *btnpreview = barButton("btnpreview", QStringLiteral("打印预览"));
    barRow->addStretch(1);
    auto *hint = new QLabel(QStringLiteral("Ctrl/Shift+点击或框选多个控件；拖动控件移动（可拖入其他区域），拖动控点改变大小；"
                                           "方向键移动0.1mm，Shift+方向键1mm，Ctrl+方向键改变大小；Ctrl+滚轮缩放"),
                            bar);
    hint->setStyleSheet(QStringLiteral("color: #5a6573;"));
    barRow->addWidget(hint);

    // Canvas and edit bar hold references to m_design, which lives as long as this dialog.
    m_canvas = new TReportDesignCanvas(m_design, this);
    m_editBar = new TReportDesignEditBar(m_design, m_canvas, this);
    m_canvasScroll = new QScrollArea(this);
    m_canvasScroll->setObjectName(QStringLiteral("sbcanvas"));
    m_canvasScroll->setWidget(m_canvas);
    // Not resizable: the canvas keeps the size edited() gives it from its sizeHint, so zooming in
    // makes the area scroll instead of squeezing the drawing.
    m_canvasScroll->setWidgetResizable(false);
    m_canvasScroll->setStyleSheet(QStringLiteral("QScrollArea { background: #8a939e; border: none; }"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgpanels"));
    m_tabs->addTab(buildProperties(), QStringLiteral("属性"));
    // Given a callable rather than the list itself, so the panel always reads the current
    // m_fields, which FormShow fills only after construction.
    m_gridPanel = new TReportGridPanel(m_design, [this] { return m_fields; }, this);
    connect(m_gridPanel, &TReportGridPanel::edited, this, &TReportDesignForm::edited);
    connect(m_gridPanel, &TReportGridPanel::selectionChanged, this, &TReportDesignForm::selectionChanged);
    m_tabs->addTab(m_gridPanel, QStringLiteral("明细表"));
    m_pagePanel = new TReportPagePanel(m_design, this);
    connect(m_pagePanel, &TReportPagePanel::edited, this, &TReportDesignForm::edited);
    m_tabs->addTab(m_pagePanel, QStringLiteral("页面"));
    // Tab order matters: selectionChanged relies on indices 1 and 2 for the grid and page panels,
    // and renderPreview draws only while index 3 is current.
    m_tabs->addTab(buildPreview(), QStringLiteral("预览"));
    m_tabs->setMinimumWidth(470);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(buildPalette());
    splitter->addWidget(m_canvasScroll);
    splitter->addWidget(m_tabs);
    splitter->setStretchFactor(1, 1);
    // Starting widths for palette, canvas and panels; the stretch factor on index 1 gives any
    // extra width to the canvas.
    splitter->setSizes({96, 760, 470});
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_editBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_editBar->statusLine());

    // Single-shot at 250 ms: each edit restarts it, so a burst of edits renders the preview once,
    // after 250 ms without changes. Calls to start(0) elsewhere render on the next pass of the
    // event loop.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(250);
    connect(m_previewTimer, &QTimer::timeout, this, &TReportDesignForm::renderPreview);

    connect(m_canvas, &TReportDesignCanvas::edited, this, &TReportDesignForm::edited);
    connect(m_canvas, &TReportDesignCanvas::selectionChanged, this, &TReportDesignForm::selectionChanged);
    // Unchecking a button fires its toggled handler, which disarms the canvas if that button's
    // kind is still armed.
    connect(m_canvas, &TReportDesignCanvas::toolUsed, this, [this] {
        for (QToolButton *t : m_tools)
            t->setChecked(false);
    });
    connect(btnSave, &QToolButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnSaveClose, &QToolButton::clicked, this, [this] {
        if (btnSaveClick())
            accept();
    });
    connect(m_editBar, &TReportDesignEditBar::edited, this, &TReportDesignForm::edited);
    connect(m_editBar, &TReportDesignEditBar::selectionChanged, this, &TReportDesignForm::selectionChanged);
    // Ctrl+S saves but keeps the dialog open.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] { btnSaveClick(); });
    connect(m_canvas, &TReportDesignCanvas::zoomed, this, [this, cbzoom] {
        // Zoomed by hand: no longer fitted to the width; the box shows the scale, listed or not.
        m_fitWidth = false;
        // Blocked because index -1 would otherwise reach the currentIndexChanged handler, which
        // would read empty text, convert it to 0 and set a scale of zero.
        const QSignalBlocker quiet(cbzoom);
        cbzoom->setPlaceholderText(QStringLiteral("%1%").arg(m_canvas->zoomPercent()));
        cbzoom->setCurrentIndex(-1);
        m_editBar->refresh();
    });
    // Turns a percent into pixels per mm against the screen's logical DPI; at 96 dpi, "150%" gives
    // 150 / 100 * 96 / 25.4 ≈ 5.67.
    connect(cbzoom, &QComboBox::currentIndexChanged, this, [this, cbzoom](int i) {
        m_fitWidth = i == 0;
        if (m_fitWidth)
            fitCanvas();
        else
            m_canvas->setPixelsPerMm(cbzoom->currentText().remove(QLatin1Char('%')).toDouble() / 100 * logicalDpiX() / 25.4);
        m_editBar->refresh();
    });
    // Watches the viewport so that, in fit-width mode, a resize of the view refits the paper.
    m_canvasScroll->viewport()->installEventFilter(this);
    connect(btnpreview, &QToolButton::clicked, this, &TReportDesignForm::openPreview);
    // 100% of real size; at 96 dpi that is 96 / 25.4 ≈ 3.78 pixels per mm.
    m_canvas->setPixelsPerMm(logicalDpiX() / 25.4);
}

// Room for the paper is the viewport width minus what the sizeHint spends beyond the paper, minus
// 8 pixels of slack. Example: viewport 800, hint 900, paper 210 mm at 3.78 px/mm (794 px), so room
// = 800 − 900 + 794 − 8 = 686, and the scale becomes 686 / 210 ≈ 3.27. That is below the 1.25×
// cap, which is 4.72 at 96 dpi.
void TReportDesignForm::fitCanvas()
{
    // The paper across the view, never larger than its real size on the screen.
    const double room = m_canvasScroll->viewport()->width() - m_canvas->sizeHint().width()
        + m_canvas->pixelsPerMm() * m_design.report().page.width - 8;
    m_canvas->setPixelsPerMm(std::min(logicalDpiX() / 25.4 * 1.25, room / m_design.report().page.width));
}

bool TReportDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    // Deferred to the next pass of the event loop, so the refit, which resizes the canvas and can
    // change the scroll bars, runs after this resize has been handled.
    if (m_fitWidth && watched == m_canvasScroll->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TReportDesignForm::fitCanvas);
    // Passes the event on unchanged; the filter only watches and never consumes anything.
    return QDialog::eventFilter(watched, event);
}


// One checkable button per kPalette entry. Checking one arms that kind on the canvas and unchecks
// the rest; the canvas's toolUsed signal unchecks them all after a placement.
QWidget *TReportDesignForm::buildPalette()
{
    auto *palette = new QWidget(this);
    palette->setObjectName(QStringLiteral("ppalette"));
    palette->setStyleSheet(QStringLiteral("#ppalette { background: #f4f6f9; }"
                                          "#ppalette QToolButton { padding: 6px 4px; min-width: 76px; }"
                                          "#ppalette QToolButton:checked { background: #cfe0f7; border: 1px solid #1e6fd9; }"));
    auto *column = new QVBoxLayout(palette);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("控件"), palette);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: #30465f;"));
    column->addWidget(title);
    auto *group = new QButtonGroup(palette);
    // Not exclusive, because an exclusive QButtonGroup will not let its checked button be
    // unchecked by clicking it again. Exclusivity is kept by hand in the toggled handler.
    group->setExclusive(false);
    for (const auto &item : kPalette) {
        auto *b = new QToolButton(palette);
        b->setObjectName(QString::fromLatin1(item.name));
        b->setText(QString::fromUtf8(item.text));
        b->setToolTip(QString::fromUtf8(item.hint) + QStringLiteral("：按下后在区域中点击放置"));
        b->setCheckable(true);
        column->addWidget(b);
        m_tools.append(b);
        // Unchecking the others first lets their off-branches run while the old kind is still
        // armed, and the new kind is armed last. The off-branch disarms only if its own kind is
        // still armed, so it never clears a tool that another button just armed.
        connect(b, &QToolButton::toggled, this, [this, b, kind = item.kind](bool on) {
            if (on) {
                for (QToolButton *other : m_tools)
                    if (other != b)
                        other->setChecked(false);
                m_canvas->armTool(kind);
            } else if (m_canvas->armedTool() == kind) {
                m_canvas->armTool(std::nullopt);
            }
        });
    }
    column->addStretch(1);
    return palette;
}

// A stacked widget with two pages that loadProperties switches between: page 0 for a band or
// nothing, page 1 for a control. Each widget's signal writes one property back through
// editControl.
QWidget *TReportDesignForm::buildProperties()
{
    m_propertyPages = new QStackedWidget(this);

    // Page 0: a band (or nothing) is chosen.
    auto *bandPage = new QWidget(m_propertyPages);
    auto *bandColumn = new QVBoxLayout(bandPage);
    auto *bandForm = new QFormLayout;
    bandColumn->addLayout(bandForm);
    bandColumn->addStretch(1);
    lband = new QLabel(bandPage);
    lband->setObjectName(QStringLiteral("lband"));
    lband->setStyleSheet(QStringLiteral("font-weight: bold;"));
    bandForm->addRow(lband);
    edbandheight = spin(bandPage, "edbandheight", 0, 300);
    bandForm->addRow(QStringLiteral("区域高度(mm):"), edbandheight);
    auto *bandHint = new QLabel(QStringLiteral("选中控件后在此编辑它的属性。\n从左侧控件栏按下一个控件，再在区域中点击即可添加。"), bandPage);
    bandHint->setWordWrap(true);
    bandHint->setStyleSheet(QStringLiteral("color: #5a6573;"));
    bandForm->addRow(bandHint);
    // Skipped while loadProperties sets the value, so filling the page never writes back.
    // Otherwise the height goes to the band in the current selection, followed by a full edited()
    // refresh.
    connect(edbandheight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_loading)
            return;
        m_design.setBandHeight(m_design.selection().band, v);
        edited();
    });
    m_propertyPages->addWidget(bandPage);

    // Page 1: a control is chosen.
    auto *page = new QWidget(m_propertyPages);
    auto *pageColumn = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    pageColumn->addLayout(form);
    pageColumn->addStretch(1);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lkind = new QLabel(page);
    lkind->setObjectName(QStringLiteral("lkind"));
    lkind->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(lkind);
    edname = new QLineEdit(page);
    edname->setObjectName(QStringLiteral("edname"));
    form->addRow(QStringLiteral("名称:"), edname);
    edtext = new QPlainTextEdit(page);
    edtext->setObjectName(QStringLiteral("edtext"));
    edtext->setFixedHeight(58);
    edtext->setToolTip(QStringLiteral("{字段名} 打印字段的值；字段、参数、合计等控件中 {#value} 是它自己的值"));
    form->addRow(QStringLiteral("文字:"), edtext);
    // Left empty here; loadProperties refills it for each control with fields, parameters or both.
    cbfield = combo(page, "cbfield", {}, true);
    form->addRow(QStringLiteral("字段/参数:"), cbfield);

    auto *fontRow = new QHBoxLayout;
    cbfontname = combo(page, "cbfontname", fontFamilies(), true);
    edfontsize = spin(page, "edfontsize", 4, 72, 0.5, 1);
    fontRow->addWidget(cbfontname, 1);
    fontRow->addWidget(edfontsize);
    form->addRow(QStringLiteral("字体:"), fontRow);
    auto *styleRow = new QHBoxLayout;
    cbbold = check(page, "cbbold", QStringLiteral("粗体"));
    cbitalic = check(page, "cbitalic", QStringLiteral("斜体"));
    cbunderline = check(page, "cbunderline", QStringLiteral("下划线"));
    styleRow->addWidget(cbbold);
    styleRow->addWidget(cbitalic);
    styleRow->addWidget(cbunderline);
    styleRow->addStretch(1);
    form->addRow(QString(), styleRow);
    auto *alignRow = new QHBoxLayout;
    cbalign = combo(page, "cbalign", {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")}, false);
    cbvalign = combo(page, "cbvalign", {QStringLiteral("靠上"), QStringLiteral("垂直居中"), QStringLiteral("靠下")}, false);
    alignRow->addWidget(cbalign);
    alignRow->addWidget(cbvalign);
    form->addRow(QStringLiteral("对齐:"), alignRow);
    cbformat = combo(page, "cbformat", formats(), true);
    cbformat->setToolTip(QStringLiteral("数字格式，如 #,##0.00"));
    form->addRow(QStringLiteral("数字格式:"), cbformat);
    cbscope = combo(page, "cbscope", {QStringLiteral("全部明细"), QStringLiteral("本页明细")}, false);
    form->addRow(QStringLiteral("合计范围:"), cbscope);
    auto *flagsRow = new QHBoxLayout;
    cbwrap = check(page, "cbwrap", QStringLiteral("自动换行"));
    cbblankzero = check(page, "cbblankzero", QStringLiteral("零不打印"));
    cbskipempty = check(page, "cbskipempty", QStringLiteral("字段为空时不打印"));
    flagsRow->addWidget(cbwrap);
    flagsRow->addWidget(cbblankzero);
    flagsRow->addWidget(cbskipempty);
    cbdesignonly = check(page, "cbdesignonly", QStringLiteral("仅设计时显示"));
    cbdesignonly->setToolTip(QStringLiteral("纸上已印有的文字和线条：模板“只打印数据”时不打印"));
    flagsRow->addWidget(cbdesignonly);
    flagsRow->addStretch(1);
    form->addRow(QString(), flagsRow);
    auto *borderRow = new QHBoxLayout;
    cbborderL = check(page, "cbborderL", QStringLiteral("左"));
    cbborderT = check(page, "cbborderT", QStringLiteral("上"));
    cbborderR = check(page, "cbborderR", QStringLiteral("右"));
    cbborderB = check(page, "cbborderB", QStringLiteral("下"));
    edlinewidth = spin(page, "edlinewidth", 0.05, 3, 0.05, 2);
    // The casts give the initializer list a single element type for the range-for.
    for (QWidget *w : {static_cast<QWidget *>(cbborderL), static_cast<QWidget *>(cbborderT), static_cast<QWidget *>(cbborderR),
                       static_cast<QWidget *>(cbborderB)})
        borderRow->addWidget(w);
    borderRow->addWidget(new QLabel(QStringLiteral("线宽"), page));
    borderRow->addWidget(edlinewidth);
    borderRow->addStretch(1);
    form->addRow(QStringLiteral("边框:"), borderRow);
    QStringList colourNames;
    for (const auto &c : colours())
        colourNames.append(c.first);
    cbcolor = combo(page, "cbcolor", colourNames, true);
    cbcolor->setToolTip(QStringLiteral("文字、线条和条码的颜色；也可输入 #RRGGBB"));
    form->addRow(QStringLiteral("颜色:"), cbcolor);
    cbbarcode = combo(page, "cbbarcode", {QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("QR 二维码")}, false);
    cbbarcode->setToolTip(QStringLiteral("二维码可装任意文字：字段留空，在“文字”中写 {单据编号} {本单总金额} 等"));
    form->addRow(QStringLiteral("条码类型:"), cbbarcode);
    auto *geometry = new QGridLayout;
    // Each spinner spans -300 to 300 mm; the handler below always writes all four as one
    // rectangle.
    edx = spin(page, "edx", -300, 300);
    edy = spin(page, "edy", -300, 300);
    edwidth = spin(page, "edwidth", -300, 300);
    edheight = spin(page, "edheight", -300, 300);
    geometry->addWidget(new QLabel(QStringLiteral("左"), page), 0, 0);
    geometry->addWidget(edx, 0, 1);
    geometry->addWidget(new QLabel(QStringLiteral("上"), page), 0, 2);
    geometry->addWidget(edy, 0, 3);
    geometry->addWidget(new QLabel(QStringLiteral("宽"), page), 1, 0);
    geometry->addWidget(edwidth, 1, 1);
    geometry->addWidget(new QLabel(QStringLiteral("高"), page), 1, 2);
    geometry->addWidget(edheight, 1, 3);
    form->addRow(QStringLiteral("位置(mm):"), geometry);
    btnimage = new QToolButton(page);
    btnimage->setObjectName(QStringLiteral("btnimage"));
    btnimage->setText(QStringLiteral("选择图片..."));
    form->addRow(QStringLiteral("图片:"), btnimage);
    m_propertyPages->addWidget(page);

    // Every field writes into the chosen control.
    connect(edname, &QLineEdit::editingFinished, this, [this] {
        editControl([this](ReportControl &c) { c.name = edname->text().trimmed(); }, false);
    });
    // Fires on every keystroke and also when loadProperties calls setPlainText. The second case is
    // stopped by editControl's m_loading check.
    connect(edtext, &QPlainTextEdit::textChanged, this, [this] {
        editControl(
            [this](ReportControl &c) {
                c.text = edtext->toPlainText();
                // A barcode prints its field or else its text: a text typed in replaces the field.
                if (c.kind == ReportControl::Barcode && !c.text.trimmed().isEmpty())
                    c.field.clear();
            },
            false);
    });
    // Also fires while loadProperties clears and refills the list; editControl's m_loading check
    // ignores those calls.
    connect(cbfield, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // A text control takes a field into its text instead (textActivated below).
        if (m_design.selectedControl() && m_design.selectedControl()->kind == ReportControl::Text)
            return;
        editControl(
            [this, text](ReportControl &c) {
                const QString name = text.trimmed();
                // A name counts as a parameter if it is a built-in header parameter or the
                // template declares it. A Capitals control bound to a parameter clears its field,
                // and one bound to a column clears its parameter, so exactly one of the two is
                // set.
                const bool parameter = BillPrinter::headerParameters().contains(name) || m_design.report().declaresParameter(name);
                if (c.kind == ReportControl::Parameter) {
                    c.parameter = name;
                } else if (c.kind == ReportControl::Capitals) {
                    // Capitals of a column's sum or of a total the template is given.
                    c.parameter = parameter ? name : QString();
                    c.field = parameter ? QString() : name;
                } else {
                    c.field = name;
                    if (c.kind == ReportControl::Barcode && !name.isEmpty())
                        c.text.clear();
                }
            },
            false);
        // The property page is reloaded on a later pass because the choice can change which list
        // and which enabled states apply (a Capitals switching between parameter and column).
        // Refilling this combo inside its own signal would re-enter it.
        if (!m_loading)
            QTimer::singleShot(0, this, &TReportDesignForm::loadProperties);
    });
    // textActivated fires only on a user's pick, never on programmatic changes, so loading cannot
    // insert anything. It puts "{name}" at the text cursor of the text box.
    connect(cbfield, &QComboBox::textActivated, this, [this](const QString &text) {
        if (m_loading || !m_design.selectedControl() || m_design.selectedControl()->kind != ReportControl::Text || text.trimmed().isEmpty())
            return;
        edtext->insertPlainText(QStringLiteral("{%1}").arg(text.trimmed()));
        edtext->setFocus();
    });
    // A blank entry, as while the editable box is cleared, is ignored so the family is not erased
    // mid-typing.
    connect(cbfontname, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!text.trimmed().isEmpty())
            editControl([text](ReportControl &c) { c.font.family = text.trimmed(); });
    });
    connect(edfontsize, &QDoubleSpinBox::valueChanged, this, [this](double v) { editControl([v](ReportControl &c) { c.font.size = v; }); });
    connect(cbbold, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.font.bold = on; }); });
    connect(cbitalic, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.font.italic = on; }); });
    connect(cbunderline, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.font.underline = on; }); });
    connect(cbalign, &QComboBox::currentIndexChanged, this, [this](int i) { editControl([i](ReportControl &c) { c.align = alignOf(i); }); });
    connect(cbvalign, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index 0 is top and 2 is bottom; any other index, including -1, is middle.
        editControl([i](ReportControl &c) { c.valign = i == 0 ? VAlign::Top : i == 2 ? VAlign::Bottom : VAlign::Middle; });
    });
    connect(cbformat, &QComboBox::currentTextChanged, this, [this](const QString &text) { editControl([text](ReportControl &c) { c.format = text.trimmed(); }); });
    connect(cbscope, &QComboBox::currentIndexChanged, this, [this](int i) { editControl([i](ReportControl &c) { c.pageScope = i == 1; }); });
    connect(cbwrap, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.wrap = on; }); });
    connect(cbblankzero, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.blankZero = on; }); });
    connect(cbskipempty, &QCheckBox::toggled, this, [this](bool on) { editControl([on](ReportControl &c) { c.skipEmpty = on; }); });
    connect(cbdesignonly, &QCheckBox::toggled, this, [this](bool on) {
        editControl([on](ReportControl &c) { c.designOnly = on; });
        refreshBackground();
    });
    // The whole border string is rebuilt from all four boxes on every toggle, always in L, T, R, B
    // order: left and bottom checked give "LB".
    for (QCheckBox *b : {cbborderL, cbborderT, cbborderR, cbborderB})
        connect(b, &QCheckBox::toggled, this, [this] {
            QString border;
            if (cbborderL->isChecked())
                border += QLatin1Char('L');
            if (cbborderT->isChecked())
                border += QLatin1Char('T');
            if (cbborderR->isChecked())
                border += QLatin1Char('R');
            if (cbborderB->isChecked())
                border += QLatin1Char('B');
            editControl([border](ReportControl &c) { c.border = border; });
        });
    connect(edlinewidth, &QDoubleSpinBox::valueChanged, this, [this](double v) { editControl([v](ReportControl &c) { c.lineWidth = v; }); });
    // The typed text is first parsed as a colour, and a listed name then overrides that. An
    // invalid result, such as a half-typed "#12", is ignored so the control keeps its colour until
    // the entry is complete.
    connect(cbcolor, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        QColor colour = QColor::fromString(text.trimmed());
        for (const auto &c : colours())
            if (c.first == text)
                colour = c.second;
        if (colour.isValid())
            editControl([colour](ReportControl &c) { c.color = colour; });
    });
    connect(cbbarcode, &QComboBox::currentIndexChanged, this, [this](int i) {
        const BarcodeType type = i == 1 ? BarcodeType::Ean13 : i == 2 ? BarcodeType::QrCode : BarcodeType::Code128;
        editControl([type](ReportControl &c) {
            // Skipped for other kinds, which matters when the edit is applied to several picked
            // controls of mixed kinds.
            if (c.kind != ReportControl::Barcode)
                return;
            c.barcode = type;
        });
    });
    for (QDoubleSpinBox *s : {edx, edy, edwidth, edheight})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            if (m_loading || !m_design.selectedControl())
                return;
            // Any one spinner writes the rectangle from all four, then the page is reloaded so it
            // shows the rectangle the design now holds.
            m_design.setSelectedRect(QRectF(edx->value(), edy->value(), edwidth->value(), edheight->value()));
            edited();
            loadProperties();
        });
    connect(btnimage, &QToolButton::clicked, this, [this] {
        const QString file = FileDialog::openFile(this, QStringLiteral("图片|*.png;*.jpg;*.jpeg;*.bmp;*.gif"), QStringLiteral("png"));
        if (file.isEmpty())
            return;
        QFile in(file);
        // The size is checked before anything is read. The message gives the limit in whole
        // megabytes by integer division.
        if (!in.open(QIODevice::ReadOnly) || in.size() > Pictures::MaxBytes) {
            Msg::warning(this, QStringLiteral("无法读取图片文件：%1\n图片文件不能超过 %2 MB。").arg(file).arg(Pictures::MaxBytes / (1024 * 1024)));
            return;
        }
        QString refusal;
        const QByteArray read = in.readAll();
        // A null image means the bytes were refused; refusal then carries the text to show.
        const QImage image = Pictures::read(read, QStringLiteral("图片文件 %1 ").arg(file), &refusal);
        if (image.isNull()) {
            Msg::warning(this, refusal);
            return;
        }
        // Kept no larger than the control prints it.
        const QByteArray bytes = m_design.selectedControl()
            ? Pictures::fitted(read, image, Pictures::printPixels(m_design.selectedControl()->rect.size()))
            : read;
        editControl(
            [bytes](ReportControl &c) {
                c.imageData = bytes;
                // A picture of its own is no longer the company logo.
                if (c.isLogo())
                    c.name = QStringLiteral("IMAGE");
            },
            false);
        // Reloaded so the page reflects a name changed from the logo.
        loadProperties();
    });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_propertyPages);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}



// A page spinner, an optional bill number and a price option above a label that shows one rendered
// page. Each of them restarts the preview timer at zero for an immediate render.
QWidget *TReportDesignForm::buildPreview()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("页:"), page));
    edpreviewpage = new QSpinBox(page);
    edpreviewpage->setObjectName(QStringLiteral("edpreviewpage"));
    // Starts at one page; renderPreview widens the range to the renderer's page count.
    edpreviewpage->setRange(1, 1);
    row->addWidget(edpreviewpage);
    row->addWidget(new QLabel(QStringLiteral("单号:"), page));
    edpreviewbill = new QLineEdit(page);
    edpreviewbill->setObjectName(QStringLiteral("edpreviewbill"));
    edpreviewbill->setPlaceholderText(QStringLiteral("最近一张"));
    edpreviewbill->setToolTip(QStringLiteral("输入已保存单据的单号，预览这张单据"));
    edpreviewbill->setMaximumWidth(120);
    row->addWidget(edpreviewbill);
    cbpreviewprice = combo(page, "cbpreviewprice", PrintChoices::priceOptionTexts(), false);
    row->addWidget(cbpreviewprice);
    m_previewNote = new QLabel(page);
    m_previewNote->setObjectName(QStringLiteral("lpreviewnote"));
    m_previewNote->setWordWrap(true);
    m_previewNote->setStyleSheet(QStringLiteral("color: #5a6573;"));
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_previewNote);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #8a939e; }"));
    m_previewImage = new QLabel;
    m_previewImage->setObjectName(QStringLiteral("lpreview"));
    m_previewImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_previewImage->setStyleSheet(QStringLiteral("background: #8a939e;"));
    scroll->setWidget(m_previewImage);
    layout->addWidget(scroll, 1);
    connect(edpreviewpage, &QSpinBox::valueChanged, this, [this] { m_previewTimer->start(0); });
    // A blank bill number is ignored and keeps the bill already being previewed.
    connect(edpreviewbill, &QLineEdit::editingFinished, this, [this] {
        if (!edpreviewbill->text().trimmed().isEmpty())
            previewBill(edpreviewbill->text());
    });
    connect(cbpreviewprice, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1, when the box is empty, falls back to the first price option.
        m_previewOption = std::max(i, 0);
        m_previewTimer->start(0);
    });
    // Switching tabs asks for a render; renderPreview draws only when the preview tab is current,
    // so edits made on other tabs cost no rendering until it is opened.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { m_previewTimer->start(0); });
    return page;
}

// FormShow runs on the first show only; later show events, such as restoring from minimised, skip
// it.
void TReportDesignForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TReportDesignForm::FormShow()
{
    QString error;
    // On failure the warning is shown and the dialog rejects itself on the next pass of the event
    // loop, since it is still in the middle of being shown.
    if (!m_design.loadFile(l_FilePath + l_FileName, &error)) {
        Msg::warning(this, QStringLiteral("打印模板【%1】无法打开。\n%2").arg(l_FileName, error));
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // A database error is reported but the dialog stays open with the template loaded; the field
    // list or preview bill may then be empty.
    try {
        BillPrinter printer(m_session.db, m_session.params, m_session.appFolder);
        // A statement template opened without rows to preview still offers the statement's fields.
        m_fields = printer.fieldNames(l_GongnengID, l_PreviewData.columns().isEmpty() && l_GongnengID == PrintSelection::kReport
                                                        ? CustomerStatement::printColumns()
                                                        : l_PreviewData.columns());
        // When l_GongnengID is 103 the preview bill is the given inter ID, or else the largest
        // FInterID in cqsalebill matching ftype=1.
        if (l_GongnengID == 103) {
            m_previewBill = l_PreviewInterID.trimmed();
            if (m_previewBill.isEmpty())
                m_previewBill = SelectValue(m_session.db, QStringLiteral("cqsalebill"), QStringLiteral("max(FInterID)"),
                                            Where(QStringLiteral("ftype=1")));
        }
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
    // Starts with the page header picked, then runs the full refresh and the selection update so
    // every panel shows the loaded template.
    m_design.select(DesignBand::PageHeader);
    edited();
    selectionChanged();
    // Deferred so the viewport has its laid-out width before the paper is fitted to it.
    QTimer::singleShot(0, this, &TReportDesignForm::fitCanvas);
}

QStringList TReportDesignForm::fields() const
{
    return m_fields;
}

// Full refresh after any template change. It fits first so the sizeHint reflects the new scale,
// then resizes the canvas to that hint because the scroll area does not resize it. Panels and the
// background follow, then the control page is reloaded (unless a load is under way). The title
// gains or loses its star, and the 250 ms preview timer restarts.
void TReportDesignForm::edited()
{
    if (m_fitWidth)
        fitCanvas();
    m_canvas->updateGeometry();
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    m_editBar->refresh();
    m_gridPanel->load();
    m_pagePanel->load();
    refreshBackground();
    if (!m_loading && m_design.selectedControl())
        loadProperties();
    updateTitle();
    m_previewTimer->start();
}

// Picking the detail band itself (no control) opens the grid tab. Any other pick returns from the
// grid or page tab to the properties tab; the preview tab is left showing.
void TReportDesignForm::selectionChanged()
{
    loadProperties();
    const ReportDesign::Selection s = m_design.selection();
    if (s.band == DesignBand::Detail && s.control < 0)
        m_tabs->setCurrentIndex(1);
    else if (m_tabs->currentIndex() == 1 || m_tabs->currentIndex() == 2)
        m_tabs->setCurrentIndex(0);
    m_canvas->update();
    m_editBar->refresh();
}

void TReportDesignForm::updateTitle()
{
    // A trailing " *" marks unsaved changes.
    setWindowTitle(QStringLiteral("模板设计 - %1%2").arg(l_FileName, m_design.isDirty() ? QStringLiteral(" *") : QString()));
}

// The light path for property edits: no-op while loading or with no control picked. It applies the
// change to every picked control or just the current one, then redraws and restarts the preview.
// It skips the panels, background and property reload that edited() does, which is why the
// design-only handler calls refreshBackground itself.
void TReportDesignForm::editControl(const std::function<void(ReportControl &)> &edit, bool everySelected)
{
    if (m_loading || !m_design.selectedControl())
        return;
    if (everySelected)
        m_design.changeSelected(edit);
    else
        m_design.changeCurrent(edit);
    m_canvas->update();
    m_editBar->refresh();
    updateTitle();
    m_previewTimer->start();
}

void TReportDesignForm::loadProperties()
{
    // Held true for the whole fill so every setter's change signal is ignored by its handler; it
    // is reset on both return paths.
    m_loading = true;
    const ReportControl *c = m_design.selectedControl();
    if (!c) {
        m_propertyPages->setCurrentIndex(0);
        const ReportDesign::Band b = m_design.band(m_design.selection().band);
        lband->setText(QStringLiteral("区域：%1").arg(b.title));
        edbandheight->setValue(b.height);
        m_loading = false;
        return;
    }
    m_propertyPages->setCurrentIndex(1);
    // More than one pick is noted in the heading, since edits that pass true to editControl change
    // all of them.
    const int selected = m_design.selectedControls().size();
    lkind->setText(QStringLiteral("%1 — %2").arg(kindName(c->kind), ReportDesign::bandTitle(m_design.selection().band))
                   + (selected > 1 ? QStringLiteral("（共选中 %1 个：字体、颜色、对齐、边框等改动作用于全部）").arg(selected) : QString()));
    edname->setText(c->name);
    // Replaced only when different, because setPlainText moves the cursor. An edited() during
    // typing therefore leaves the cursor where the user is.
    if (edtext->toPlainText() != c->text) {
        edtext->setPlainText(c->text);
        edtext->moveCursor(QTextCursor::End);
    }
    // parameter covers Parameter controls and Capitals already bound to a parameter; hasField
    // covers every kind that takes a name from the list.
    const bool parameter = c->kind == ReportControl::Parameter || (c->kind == ReportControl::Capitals && !c->parameter.isEmpty());
    const bool hasField = parameter || c->kind == ReportControl::Field || c->kind == ReportControl::Sum || c->kind == ReportControl::Capitals
        || c->kind == ReportControl::Barcode;
    // Capitals may take either kind, so it gets parameters followed by fields. Barcode gets an
    // empty first entry so the field can be cleared in favour of its text. Other kinds get one
    // list or the other.
    cbfield->clear();
    if (c->kind == ReportControl::Capitals)
        cbfield->addItems(BillPrinter::headerParameters() + m_fields);
    else if (c->kind == ReportControl::Barcode)
        cbfield->addItems(QStringList{QString()} + m_fields);
    else
        cbfield->addItems(parameter ? BillPrinter::headerParameters() : m_fields);
    cbfield->setCurrentText(parameter ? c->parameter : c->field);
    // For a text control the list inserts a field's placeholder into the text.
    if (c->kind == ReportControl::Text)
        cbfield->setCurrentIndex(-1);
    cbfield->setEnabled(hasField || c->kind == ReportControl::Text);
    cbfield->setToolTip(c->kind == ReportControl::Text ? QStringLiteral("选择一个字段，把 {字段名} 插入文字中") : QString());
    // Text-bearing kinds are all but line, box and image. Of the widgets below, a barcode keeps
    // only the text box enabled.
    const bool text = c->kind != ReportControl::Line && c->kind != ReportControl::Box && c->kind != ReportControl::Image;
    for (QWidget *w : {static_cast<QWidget *>(edtext), static_cast<QWidget *>(cbfontname), static_cast<QWidget *>(edfontsize),
                       static_cast<QWidget *>(cbbold), static_cast<QWidget *>(cbitalic), static_cast<QWidget *>(cbunderline),
                       static_cast<QWidget *>(cbalign), static_cast<QWidget *>(cbvalign), static_cast<QWidget *>(cbwrap),
                       static_cast<QWidget *>(cbskipempty)})
        w->setEnabled(text && (c->kind != ReportControl::Barcode || w == edtext));
    cbfontname->setCurrentText(c->font.family);
    edfontsize->setValue(c->font.size);
    cbbold->setChecked(c->font.bold);
    cbitalic->setChecked(c->font.italic);
    cbunderline->setChecked(c->font.underline);
    cbalign->setCurrentIndex(alignIndex(c->align));
    cbvalign->setCurrentIndex(c->valign == VAlign::Top ? 0 : c->valign == VAlign::Bottom ? 2 : 1);
    cbformat->setCurrentText(c->format);
    // Number format applies to Field, Parameter and Sum only, and "blank zero" follows the same
    // rule.
    cbformat->setEnabled(c->kind == ReportControl::Field || c->kind == ReportControl::Parameter || c->kind == ReportControl::Sum);
    cbscope->setCurrentIndex(c->pageScope ? 1 : 0);
    cbscope->setEnabled(c->kind == ReportControl::Sum);
    cbwrap->setChecked(c->wrap);
    cbblankzero->setChecked(c->blankZero);
    cbblankzero->setEnabled(cbformat->isEnabled());
    cbskipempty->setChecked(c->skipEmpty);
    cbdesignonly->setChecked(c->designOnly);
    cbborderL->setChecked(c->border.contains(QLatin1Char('L')));
    cbborderT->setChecked(c->border.contains(QLatin1Char('T')));
    cbborderR->setChecked(c->border.contains(QLatin1Char('R')));
    cbborderB->setChecked(c->border.contains(QLatin1Char('B')));
    edlinewidth->setValue(c->lineWidth);
    edx->setValue(c->rect.x());
    edy->setValue(c->rect.y());
    edwidth->setValue(c->rect.width());
    edheight->setValue(c->rect.height());
    btnimage->setEnabled(c->kind == ReportControl::Image);
    cbcolor->setCurrentText(colourText(c->color));
    cbbarcode->setCurrentIndex(c->barcode == BarcodeType::Ean13 ? 1 : c->barcode == BarcodeType::QrCode ? 2 : 0);
    cbbarcode->setEnabled(c->kind == ReportControl::Barcode);
    m_loading = false;
}




// For l_GongnengID other than 103, the supplied preview rows are used, but only when the template
// has a grid. For 103, a known bill and a grid are both needed, and the data is fetched for that
// bill with the chosen price option.
ReportData TReportDesignForm::previewData(const ReportTemplate &report)
{
    BillPrinter printer(m_session.db, m_session.params, m_session.appFolder);
    if (l_GongnengID != 103)
        return report.hasGrid() ? printer.reportData(l_PreviewData) : ReportData();
    if (m_previewBill.isEmpty() || !report.hasGrid())
        return {};
    return printer.billData(report, m_previewBill, m_previewOption);
}

// Takes the largest FInterID with this bill number and ftype=1. When none is found, the note says
// so and the previous bill stays previewed. On success it returns to page 1 and renders at once.
bool TReportDesignForm::previewBill(const QString &billNo)
{
    try {
        const QString id = SelectValue(m_session.db, QStringLiteral("cqsalebill"), QStringLiteral("max(FInterID)"),
                                       Where(QStringLiteral("ftype=1 and fbillno=?"), {billNo.trimmed()}));
        if (id.isEmpty()) {
            m_previewNote->setText(QStringLiteral("没有单号为 %1 的单据").arg(billNo.trimmed()));
            return false;
        }
        m_previewBill = id;
        edpreviewpage->setValue(1);
        m_previewTimer->start(0);
        return true;
    } catch (const DatabaseError &e) {
        m_previewNote->setText(e.text());
        return false;
    }
}

// Draws only while the preview tab is current and the dialog visible, so hidden edits cost no
// rendering.
void TReportDesignForm::renderPreview()
{
    if (m_tabs->currentIndex() != 3 || !isVisible())
        return;
    try {
        const ReportTemplate &report = m_design.report();
        const ReportRenderer renderer(report, previewData(report), BillPrinter(m_session.db, m_session.params, m_session.appFolder).logoFile());
        // The bill number is looked up again from its inter ID for the note; an empty result means
        // a blank form is shown.
        const QString bill = l_GongnengID == 103 && !m_previewBill.isEmpty()
            ? SelectValue(m_session.db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"), Where(QStringLiteral("FInterID=?"), {m_previewBill.toLongLong()}))
            : QString();
        m_previewNote->setText(bill.isEmpty() ? QStringLiteral("没有已保存的单据，预览显示空白单据")
                                              : QStringLiteral("单据 %1（%2），共 %3 页")
                                                    .arg(bill, PrintChoices::priceOptionTexts().value(m_previewOption))
                                                    .arg(renderer.pageCount()));
        // Blocked so that clamping the value to a new, smaller range does not fire valueChanged
        // and schedule another render.
        edpreviewpage->blockSignals(true);
        edpreviewpage->setRange(1, std::max(1, renderer.pageCount()));
        edpreviewpage->blockSignals(false);
        const int page = edpreviewpage->value() - 1;
        // The width comes from the label's parent, the scroll viewport, less 16 pixels, and is at
        // least 200. The DPI makes the paper fill it: 484 px across 210 mm (8.27 in) gives about
        // 58.5 dpi, and the height 297 / 25.4 × 58.5 ≈ 684 px.
        const double width = std::max(200, m_previewImage->parentWidget()->width() - 16);
        const double dpi = width / (report.page.width / 25.4);
        QImage image(QSize(static_cast<int>(width), static_cast<int>(report.page.height / 25.4 * dpi)), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderer.paintPage(painter, page, dpi, BackgroundUse::InPreview);
        }
        m_previewImage->setPixmap(QPixmap::fromImage(image));
    } catch (const DatabaseError &e) {
        m_previewNote->setText(e.text());
    }
}

// Rebuilds the canvas background only when its key changes.
void TReportDesignForm::refreshBackground()
{
    const ReportTemplate &report = m_design.report();
    // A drawn form follows every change of the template; a scan only its own settings.
    ReportTemplate key;
    key.background = report.background;
    // A drawn form without image data is keyed by the whole template's JSON, so any change redraws
    // it. Otherwise the key is the JSON of an empty template carrying only the background
    // settings. Moving a control over a scanned form therefore leaves the key unchanged and skips
    // the rebuild.
    const QByteArray now = report.background.drawn && report.background.imageData.isEmpty() ? report.toJson() : key.toJson();
    if (now == m_backgroundKey)
        return;
    m_backgroundKey = now;
    // Without data: the form's placeholders stay empty under the controls that show them.
    const QImage image = FormBackground::image(report);
    m_canvas->setBackground(image, FormBackground::placement(report));
}

// Opens a modal print preview of the current template with the same data as the preview tab; a
// database error is shown and nothing opens.
void TReportDesignForm::openPreview()
{
    try {
        const ReportTemplate &report = m_design.report();
        PrintDocument document;
        document.append(std::make_unique<ReportRenderer>(report, previewData(report),
                                                         BillPrinter(m_session.db, m_session.params, m_session.appFolder).logoFile()));
        TfrmPrintPreview preview(document, this);
        preview.exec();
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

// Returns false after warning when the file cannot be written, which keeps "save and close" and
// reject from closing. On success the title is refreshed so its star reflects the state after
// saving.
bool TReportDesignForm::btnSaveClick()
{
    QString error;
    if (!m_design.saveFile(l_FilePath + l_FileName, &error)) {
        Msg::warning(this, QStringLiteral("打印模板【%1】保存失败！！！\n%2").arg(l_FileName, error));
        return false;
    }
    updateTitle();
    return true;
}

// When the template is dirty the user is asked. If the answer is yes and saving fails, the dialog
// stays open; every other path closes it.
void TReportDesignForm::reject()
{
    // Esc and the close button come here; changes not saved are not lost without a word.
    if (m_design.isDirty() && Msg::question(this, QStringLiteral("打印模板【%1】已修改，是否保存？").arg(l_FileName)) && !btnSaveClick())
        return;
    QDialog::reject();
}
