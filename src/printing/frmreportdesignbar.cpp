/*
 * Builds the edit bar that sits over the report design canvas: undo and redo, the clipboard,
 * duplicate and delete, the arrange buttons and the snap-to-grid box, plus a status label owned by
 * the window. Each button sends its ReportDesign call through run(), which signals edited and
 * selectionChanged and repaints the canvas only when the call reports a change. Copy and paste use
 * the system clipboard under ReportDesign's own type, so controls can move between templates.
 * refresh() sets the buttons from the selection count, the undo state and the clipboard, and
 * rewrites the status text; a clipboard change triggers it.
 */
#include "frmreportdesignbar.h"

#include "frmreportcanvas.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QShortcut>
#include <QToolButton>

TReportDesignEditBar::TReportDesignEditBar(ReportDesign &design, TReportDesignCanvas *canvas, QWidget *window)
    : QWidget(window), m_design(design), m_canvas(canvas)
{
    // The object name lets the style sheet reach only this bar, and WA_StyledBackground makes a
    // plain QWidget paint that background.
    setObjectName(QStringLiteral("peditbar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#peditbar { background: #f2f4f7; border-bottom: 1px solid #c8ced6; }"
                                 "#peditbar QToolButton { padding: 3px 7px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(2);

    btnundo = button("btnundo", QStringLiteral("撤销"), QStringLiteral("撤销上一步修改 (Ctrl+Z)"));
    btnredo = button("btnredo", QStringLiteral("重做"), QStringLiteral("重做撤销的修改 (Ctrl+Y)"));
    row->addSpacing(10);
    QToolButton *btncopy = button("btncopy", QStringLiteral("复制"), QStringLiteral("复制选中的控件 (Ctrl+C)"));
    QToolButton *btncut = button("btncut", QStringLiteral("剪切"), QStringLiteral("剪切选中的控件 (Ctrl+X)"));
    btnpaste = button("btnpaste", QStringLiteral("粘贴"), QStringLiteral("把复制的控件粘贴到选中的区域 (Ctrl+V)，也可粘贴到另一个模板"));
    QToolButton *btnduplicate = button("btnduplicate", QStringLiteral("再制"), QStringLiteral("在旁边复制一份选中的控件 (Ctrl+D)"));
    QToolButton *btndelete = button("btndelete", QStringLiteral("删除控件"), QStringLiteral("删除选中的控件 (Delete)"));
    // These four act on the selection, so refresh() enables them only when at least one control is
    // selected.
    m_needSelection = {btncopy, btncut, btnduplicate, btndelete};
    row->addSpacing(10);

    // Each row becomes one button whose click passes its Arrange value to ReportDesign::arrange().
    const struct
    {
        const char *name;
        const char *text;
        const char *tip;
        ReportDesign::Arrange how;
    } arrangements[] = {
        {"btnalignleft", "左对齐", "选中控件的左边对齐到最左的一个", ReportDesign::AlignLeft},
        {"btnaligncenter", "水平居中", "选中控件的中线对齐到它们的中间", ReportDesign::AlignCenter},
        {"btnalignright", "右对齐", "选中控件的右边对齐到最右的一个", ReportDesign::AlignRight},
        {"btnaligntop", "顶对齐", "选中控件的上边对齐到最高的一个", ReportDesign::AlignTop},
        {"btnalignmiddle", "垂直居中", "选中控件的水平中线对齐到它们的中间", ReportDesign::AlignMiddle},
        {"btnalignbottom", "底对齐", "选中控件的下边对齐到最低的一个", ReportDesign::AlignBottom},
        {"btnsamewidth", "同宽", "选中控件与当前控件一样宽", ReportDesign::SameWidth},
        {"btnsameheight", "同高", "选中控件与当前控件一样高", ReportDesign::SameHeight},
        {"btndistributeh", "横向等距", "选中控件左右间距相等（至少三个）", ReportDesign::DistributeAcross},
        {"btndistributev", "纵向等距", "选中控件上下间距相等（至少三个）", ReportDesign::DistributeDown},
    };
    for (const auto &a : arrangements) {
        QToolButton *b = button(a.name, QString::fromUtf8(a.text), QString::fromUtf8(a.tip));
        (a.how == ReportDesign::DistributeAcross || a.how == ReportDesign::DistributeDown ? m_needThree : m_needTwo).append(b);
        // The Arrange value is captured by value, so each button keeps its own after the loop
        // ends.
        connect(b, &QToolButton::clicked, this, [this, how = a.how] { run([this, how] { return m_design.arrange(how); }); });
        // Gaps after AlignBottom and SameHeight split the row into six aligns, two same-size and
        // two distribute buttons.
        if (a.how == ReportDesign::AlignBottom || a.how == ReportDesign::SameHeight)
            row->addSpacing(6);
    }
    row->addSpacing(10);
    auto *cbsnap = new QCheckBox(QStringLiteral("对齐网格(1mm)"), this);
    cbsnap->setObjectName(QStringLiteral("cbsnap"));
    cbsnap->setToolTip(QStringLiteral("拖动控件时位置和大小落在整毫米上；方向键总是按 0.1mm 移动"));
    cbsnap->setChecked(m_design.snapToGrid());
    row->addWidget(cbsnap);
    row->addStretch(1);

    // The status label is parented to the window and is not added to this bar's row.
    m_status = new QLabel(window);
    m_status->setObjectName(QStringLiteral("lstatus"));
    m_status->setStyleSheet(QStringLiteral("QLabel { background: #e9edf2; border-top: 1px solid #c8ced6; padding: 3px 10px; color: #30465f; }"));

    connect(btnundo, &QToolButton::clicked, this, [this] { run([this] { return m_design.undo(); }); });
    connect(btnredo, &QToolButton::clicked, this, [this] { run([this] { return m_design.redo(); }); });
    connect(btncopy, &QToolButton::clicked, this, &TReportDesignEditBar::copy);
    // Cut copies first, so the clipboard holds the controls before they are removed; returning
    // true makes run() treat the removal as an edit.
    connect(btncut, &QToolButton::clicked, this, [this] {
        copy();
        run([this] {
            m_design.removeSelected();
            return true;
        });
    });
    connect(btnpaste, &QToolButton::clicked, this, &TReportDesignEditBar::paste);
    connect(btnduplicate, &QToolButton::clicked, this, [this] { run([this] { return m_design.duplicateSelected(); }); });
    connect(btndelete, &QToolButton::clicked, this, [this] {
        run([this] {
            m_design.removeSelected();
            return true;
        });
    });
    connect(cbsnap, &QCheckBox::toggled, this, [this](bool on) { m_design.setSnapToGrid(on); });

    // The keys work anywhere in the window; a text field that has the focus keeps its own.
    const auto key = [this, window](const QKeySequence &sequence, QToolButton *target) {
        connect(new QShortcut(sequence, window), &QShortcut::activated, target, &QToolButton::click);
    };
    key(QKeySequence::Undo, btnundo);
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), btnredo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), btnredo);
    key(QKeySequence::Copy, btncopy);
    key(QKeySequence::Cut, btncut);
    key(QKeySequence::Paste, btnpaste);
    key(QKeySequence(Qt::CTRL | Qt::Key_D), btnduplicate);
    // A copy made in this or another window changes the clipboard and so enables paste.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TReportDesignEditBar::refresh);
}

QToolButton *TReportDesignEditBar::button(const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With no focus policy, clicking a button does not take the keyboard focus from the canvas or
    // a text field.
    b->setFocusPolicy(Qt::NoFocus);
    // layout() is the row made in the constructor, so buttons line up in the order they are made.
    layout()->addWidget(b);
    return b;
}

void TReportDesignEditBar::run(const std::function<bool()> &command)
{
    // A command returns false when nothing changed, such as undo with no history; then no signal
    // is sent and no repaint is done.
    if (!command())
        return;
    Q_EMIT edited();
    Q_EMIT selectionChanged();
    m_canvas->update();
}

void TReportDesignEditBar::copy()
{
    // An empty result means nothing was copied, and the clipboard keeps what it held.
    const QByteArray clip = m_design.copySelected();
    if (clip.isEmpty())
        return;
    // The clipboard takes ownership of the mime data.
    auto *mime = new QMimeData;
    mime->setData(ReportDesign::clipboardType(), clip);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TReportDesignEditBar::paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(ReportDesign::clipboardType()))
        return;
    // Into the band chosen last; the detail grid holds no controls, the band above it does.
    DesignBand band = m_design.selection().band;
    if (band == DesignBand::Detail)
        band = DesignBand::DetailHeader;
    const QByteArray clip = mime->data(ReportDesign::clipboardType());
    // The clipboard bytes are copied into the command, so a later clipboard change cannot alter
    // this paste.
    run([this, band, clip] { return m_design.paste(clip, band); });
}

void TReportDesignEditBar::refresh()
{
    // The count drives the buttons: two selected controls enable align and same size but not
    // distribute.
    const int selected = m_design.selectedControls().size();
    btnundo->setEnabled(m_design.canUndo());
    btnredo->setEnabled(m_design.canRedo());
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    btnpaste->setEnabled(mime && mime->hasFormat(ReportDesign::clipboardType()));
    for (QToolButton *b : m_needSelection)
        b->setEnabled(selected > 0);
    for (QToolButton *b : m_needTwo)
        b->setEnabled(selected > 1);
    for (QToolButton *b : m_needThree)
        b->setEnabled(selected > 2);

    QString text;
    if (selected > 0) {
        // On the paper, from its top left corner, as a ruler laid on the form measures.
        const QRectF area = m_design.selectedArea();
        text = QStringLiteral("选中 %1 个控件　左 %2　上 %3　宽 %4　高 %5 (mm，距纸张左上角)")
                   .arg(selected)
                   .arg(area.left(), 0, 'f', 1)
                   .arg(area.top(), 0, 'f', 1)
                   .arg(area.width(), 0, 'f', 1)
                   .arg(area.height(), 0, 'f', 1);
    } else {
        // With nothing selected, the status describes the chosen band instead: its title, top and
        // height.
        const ReportDesign::Band b = m_design.band(m_design.selection().band);
        text = QStringLiteral("区域：%1　上 %2　高 %3 (mm)").arg(b.title).arg(b.top, 0, 'f', 1).arg(b.height, 0, 'f', 1);
    }
    // The canvas zoom is added in both cases.
    m_status->setText(text + QStringLiteral("　　显示比例 %1%").arg(m_canvas->zoomPercent()));
}
