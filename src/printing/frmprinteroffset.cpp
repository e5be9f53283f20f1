/*
 * Lets the user set a horizontal and a vertical offset in millimetres for each printer, and print
 * a calibration page with those values. The printer list additions, the offsets and their storage
 * all go through PrinterOffsets in the printer's application folder. Choosing another printer
 * reloads its offsets into the spin boxes, and both 确定 and the calibration button store the
 * offsets first.
 */
#include "frmprinteroffset.h"

#include "billprinter.h"
#include "frmprintpreview.h"
#include "printdocument.h"
#include "printeroffsets.h"
#include "reportrenderer.h"
#include "core/systemparameters.h"
#include "ui/dialogbutton.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *offsetBox(QWidget *parent, const char *name)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // Values are limited to ±kLimit, with one decimal place and a step of 0.1.
    s->setRange(-PrinterOffsets::kLimit, PrinterOffsets::kLimit);
    s->setDecimals(1);
    s->setSingleStep(0.1);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

} // namespace

TfrmPrinterOffset::TfrmPrinterOffset(BillPrinter &printer, const SystemParameters &params, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_printer(printer), m_params(params)
{
    setObjectName(QStringLiteral("frmPrinterOffset"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("打印机偏移校正"));

    cbprinter = new QComboBox(this);
    cbprinter->setObjectName(QStringLiteral("cbprinter"));
    // Editable so that a printer not installed here can be typed in; NoInsert keeps typed names
    // out of the list.
    cbprinter->setEditable(true);
    cbprinter->setInsertPolicy(QComboBox::NoInsert);
    cbprinter->setMinimumWidth(280);
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString chosen = params.value(QStringLiteral("默认打印机")).trimmed();
    // The preselected printer is the 默认打印机 parameter, or the system default when that parameter is
    // blank.
    const QString current = chosen.isEmpty() ? QPrinterInfo::defaultPrinterName() : chosen;
    // Printers with saved offsets and the current printer are added after the installed ones,
    // skipping blanks and duplicates, so their offsets stay reachable.
    for (const QString &name : PrinterOffsets(printer.appFolder()).printers() + QStringList{current})
        if (!name.trimmed().isEmpty() && !names.contains(name))
            names.append(name);
    cbprinter->addItems(names);
    cbprinter->setCurrentText(current);
    edoffsetx = offsetBox(this, "edoffsetx");
    edoffsety = offsetBox(this, "edoffsety");
    edoffsetx->setToolTip(QStringLiteral("正数向右移"));
    edoffsety->setToolTip(QStringLiteral("正数向下移"));
    auto *hint = new QLabel(QStringLiteral("套打时内容偏离纸上的格子，就在这里按打印机修正。\n"
                                           "先打印校准页，量出十字中心的实际位置，再按校准页上的说明填写。"),
                            this);
    hint->setStyleSheet(QStringLiteral("color: #5a6573;"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("打印机:"), cbprinter);
    form->addRow(QStringLiteral("水平偏移:"), edoffsetx);
    form->addRow(QStringLiteral("垂直偏移:"), edoffsety);
    form->addRow(hint);
    auto *btncalibrate = DialogButton(this, "btncalibrate", QStringLiteral("打印校准页"));
    form->addRow(QString(), btncalibrate);
    QPushButton *btnOK = LayOutRecordDialog(this, form);

    connect(cbprinter, &QComboBox::currentTextChanged, this, &TfrmPrinterOffset::printerChanged);
    connect(btncalibrate, &QPushButton::clicked, this, &TfrmPrinterOffset::btncalibrateClick);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });
    // setCurrentText ran before the signal was connected, so the boxes are filled for the
    // preselected printer here.
    printerChanged();
}

void TfrmPrinterOffset::printerChanged()
{
    const QPointF offset = PrinterOffsets(m_printer.appFolder()).offset(cbprinter->currentText());
    edoffsetx->setValue(offset.x());
    edoffsety->setValue(offset.y());
}

bool TfrmPrinterOffset::store()
{
    const QString name = cbprinter->currentText().trimmed();
    if (name.isEmpty()) {
        Msg::warning(this, QStringLiteral("请选择一台打印机！"));
        return false;
    }
    // On a write failure the message names setting.ini in the application folder, and the dialog
    // stays open.
    if (!PrinterOffsets(m_printer.appFolder()).setOffset(name, {edoffsetx->value(), edoffsety->value()})) {
        Msg::error(this, QStringLiteral("无法写入设置文件：%1setting.ini").arg(m_printer.appFolder()));
        return false;
    }
    return true;
}

void TfrmPrinterOffset::btncalibrateClick()
{
    // The page goes to the printer named here, with the offset as it now stands.
    if (!store())
        return;
    // A copy of the parameters with 默认打印机 set to the chosen printer, so PrintOnPaper sends the
    // page there without changing the caller's parameters.
    SystemParameters params = m_params;
    params.setValue(QStringLiteral("默认打印机"), cbprinter->currentText().trimmed());
    PrintDocument document;
    // The page is a single renderer with no report data, printed without the printer selection
    // dialog.
    document.append(std::make_unique<ReportRenderer>(
        PrinterOffsets::calibrationPage(cbprinter->currentText(), {edoffsetx->value(), edoffsety->value()}), ReportData()));
    ShowPrintOutcome(this, PrintOnPaper(this, m_printer, params, document, false));
}
