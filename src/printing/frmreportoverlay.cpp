/*
 * Edits the template's overlay settings: the print-data-only flag and the background, which is
 * either a chosen PNG or JPEG stored as its file bytes or a flag asking for the drawn blank form,
 * with its resolution, brightness and preview flag. Every widget goes through change(), which
 * tries the edit on a copy and compares JSON, so a signal that leaves the template as it was makes
 * no design change and emits nothing. load() refills the widgets under m_loading and enables the
 * background-only controls just when a background is set.
 */
#include "frmreportoverlay.h"
#include "core/pictures.h"

#include "reportdesign.h"
#include "ui/filedialog.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

namespace {

// Creates a named button with text; the caller decides where it goes in the layout.
QToolButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

} // namespace

TReportOverlayPanel::TReportOverlayPanel(ReportDesign &design, QWidget *parent)
    : QGroupBox(QStringLiteral("套打"), parent), m_design(design)
{
    setObjectName(QStringLiteral("goverlay"));
    auto *form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbdataonly = new QCheckBox(QStringLiteral("只打印数据（“仅设计时显示”的控件、明细表格线和标题不打印）"), this);
    cbdataonly->setObjectName(QStringLiteral("cbdataonly"));
    form->addRow(cbdataonly);

    auto *sources = new QHBoxLayout;
    QToolButton *btnbackground = button(this, "btnbackground", QStringLiteral("选择背景图片..."));
    btnbackground->setToolTip(QStringLiteral("空白单据的扫描件或照片（PNG、JPEG），从纸张左上角铺起"));
    QToolButton *btndrawnform = button(this, "btndrawnform", QStringLiteral("程序画的空白单"));
    btndrawnform->setToolTip(QStringLiteral("按本模板中“仅设计时显示”的控件和明细表格线画出空白单据"));
    btnclearbackground = button(this, "btnclearbackground", QStringLiteral("清除背景"));
    sources->addWidget(btnbackground);
    sources->addWidget(btndrawnform);
    sources->addWidget(btnclearbackground);
    sources->addStretch(1);
    form->addRow(QStringLiteral("背景:"), sources);
    lbackground = new QLabel(this);
    lbackground->setObjectName(QStringLiteral("lbackground"));
    lbackground->setStyleSheet(QStringLiteral("color: #5a6573;"));
    form->addRow(QString(), lbackground);
    edbackgrounddpi = new QSpinBox(this);
    edbackgrounddpi->setObjectName(QStringLiteral("edbackgrounddpi"));
    // Keyboard tracking is off, so a typed value arrives as one change when editing ends; 0 is
    // shown as special text rather than a DPI number.
    edbackgrounddpi->setRange(0, 2400);
    edbackgrounddpi->setSpecialValueText(QStringLiteral("按纸张大小缩放"));
    edbackgrounddpi->setSuffix(QStringLiteral(" DPI"));
    edbackgrounddpi->setKeyboardTracking(false);
    form->addRow(QStringLiteral("图片分辨率:"), edbackgrounddpi);
    slbrightness = new QSlider(Qt::Horizontal, this);
    slbrightness->setObjectName(QStringLiteral("slbrightness"));
    slbrightness->setRange(0, 100);
    slbrightness->setToolTip(QStringLiteral("越往右背景越淡，控件越醒目"));
    form->addRow(QStringLiteral("背景亮度:"), slbrightness);
    cbbackgroundpreview = new QCheckBox(QStringLiteral("预览时显示背景（打印到纸上从不带背景）"), this);
    cbbackgroundpreview->setObjectName(QStringLiteral("cbbackgroundpreview"));
    form->addRow(cbbackgroundpreview);

    connect(cbdataonly, &QCheckBox::toggled, this, [this](bool on) { change([on](ReportTemplate &t) { t.dataOnly = on; }); });
    connect(btnbackground, &QToolButton::clicked, this, &TReportOverlayPanel::chooseScan);
    // The drawn form clears any image bytes while setting drawn, and chooseScan does the reverse,
    // so a background is never both a scan and a drawn form.
    connect(btndrawnform, &QToolButton::clicked, this, [this] {
        change([](ReportTemplate &t) {
            t.background.imageData.clear();
            t.background.drawn = true;
        });
    });
    // Clearing resets the whole background to its default, so resolution, brightness and preview
    // go back too, not just the image.
    connect(btnclearbackground, &QToolButton::clicked, this, [this] { change([](ReportTemplate &t) { t.background = ReportBackground(); }); });
    connect(edbackgrounddpi, &QSpinBox::valueChanged, this, [this](int dpi) { change([dpi](ReportTemplate &t) { t.background.dpi = dpi; }); });
    // One step of undo per drag of the slider, taken when it is let go.
    const auto brightness = [this] {
        if (!slbrightness->isSliderDown())
            change([v = slbrightness->value()](ReportTemplate &t) { t.background.brightness = v; });
    };
    // During a drag valueChanged is ignored because the slider is down, and the release commits
    // the final value; keyboard steps and clicks on the track change the value without the slider
    // being down, so they commit at once.
    connect(slbrightness, &QSlider::valueChanged, this, brightness);
    connect(slbrightness, &QSlider::sliderReleased, this, brightness);
    connect(cbbackgroundpreview, &QCheckBox::toggled, this, [this](bool on) { change([on](ReportTemplate &t) { t.background.preview = on; }); });
}

// The edit runs twice, once on a copy to compare JSON and once through ReportDesign::change, so it
// must give the same result both times and have no other effects. Ticking data-only when it is
// already set gives the same JSON and returns without an undo step.
void TReportOverlayPanel::change(const std::function<void(ReportTemplate &)> &edit)
{
    if (m_loading)
        return;
    const QByteArray before = m_design.report().toJson();
    ReportTemplate after = m_design.report();
    edit(after);
    if (after.toJson() == before)
        return;
    m_design.change(edit);
    Q_EMIT edited();
}

// The file must open, be at most Pictures::MaxBytes, be readable as an image and be PNG or JPEG
// before anything is read; the message states the limit in whole megabytes by integer division.
void TReportOverlayPanel::chooseScan()
{
    const QString file = FileDialog::openFile(this, QStringLiteral("图片|*.png;*.jpg;*.jpeg"), QStringLiteral("png"));
    if (file.isEmpty())
        return;
    QFile in(file);
    QImageReader reader(&in);
    if (!in.open(QIODevice::ReadOnly) || in.size() > Pictures::MaxBytes || !reader.canRead()
        || (reader.format() != "png" && reader.format() != "jpeg")) {
        Msg::warning(this, QStringLiteral("无法读取背景图片：%1\n请选择不超过 %2 MB 的 PNG 或 JPEG 图片。").arg(file).arg(Pictures::MaxBytes / (1024 * 1024)));
        return;
    }
    // Probing the format may have read from the file, so it is rewound to read all of it; the
    // bytes stored are the file's exact contents, and only after Pictures::read turns them into an
    // image.
    in.seek(0);
    const QByteArray bytes = in.readAll();
    QString refusal;
    if (Pictures::read(bytes, QStringLiteral("背景图片 %1 ").arg(file), &refusal).isNull()) {
        Msg::warning(this, refusal);
        return;
    }
    change([bytes](ReportTemplate &t) {
        t.background.imageData = bytes;
        t.background.drawn = false;
    });
}

// The label shows the scan's decoded pixel size and its byte size in KB rounded up: 1500 bytes
// gives (1500 + 1023) / 1024 = 2 KB. Resolution applies only to a scan, so it is enabled only when
// image bytes are present.
void TReportOverlayPanel::load()
{
    m_loading = true;
    const ReportTemplate &t = m_design.report();
    const ReportBackground &b = t.background;
    cbdataonly->setChecked(t.dataOnly);
    if (!b.imageData.isEmpty()) {
        const QSize size = QImage::fromData(b.imageData).size();
        lbackground->setText(QStringLiteral("背景图片 %1×%2 像素，%3 KB").arg(size.width()).arg(size.height()).arg((b.imageData.size() + 1023) / 1024));
    } else {
        lbackground->setText(b.drawn ? QStringLiteral("程序按本模板画出的空白单") : QStringLiteral("没有背景"));
    }
    btnclearbackground->setEnabled(b.isSet());
    edbackgrounddpi->setValue(static_cast<int>(b.dpi));
    edbackgrounddpi->setEnabled(!b.imageData.isEmpty());
    // While the slider is being dragged its position is left alone, so a reload in the middle of a
    // drag does not jump it back to the stored value.
    if (!slbrightness->isSliderDown())
        slbrightness->setValue(b.brightness);
    slbrightness->setEnabled(b.isSet());
    cbbackgroundpreview->setChecked(b.preview);
    cbbackgroundpreview->setEnabled(b.isSet());
    m_loading = false;
}
