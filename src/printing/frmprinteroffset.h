#pragma once

#include <QDialog>

class BillPrinter;
class QComboBox;
class QDoubleSpinBox;
class SystemParameters;

// 打印机偏移校正: the horizontal and vertical offset of each printer in 0.1 mm steps, kept in
// setting.ini and applied to every print on that printer's paper; a calibration page shows
// how far off a printer is.
class TfrmPrinterOffset : public QDialog
{
    Q_OBJECT
public:
    TfrmPrinterOffset(BillPrinter &printer, const SystemParameters &params, QWidget *owner = nullptr);

private:
    void printerChanged();
    bool store();
    void btncalibrateClick();

    BillPrinter &m_printer;
    const SystemParameters &m_params;
    QComboBox *cbprinter = nullptr;
    QDoubleSpinBox *edoffsetx = nullptr, *edoffsety = nullptr;
};
