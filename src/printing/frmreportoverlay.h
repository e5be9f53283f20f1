#pragma once

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;
class ReportDesign;
class ReportTemplate;

// 套打 on the designer's page tab: whether the template prints only the data, and the blank
// form it is laid onto (a scan, or the form the program draws from the template), with its
// resolution, its brightness and whether the preview shows it.
class TReportOverlayPanel : public QGroupBox
{
    Q_OBJECT
public:
    TReportOverlayPanel(ReportDesign &design, QWidget *parent = nullptr);

    // Shows the template's settings.
    void load();

Q_SIGNALS:
    void edited();

private:
    void change(const std::function<void(ReportTemplate &)> &edit);
    void chooseScan();

    ReportDesign &m_design;
    bool m_loading = false;
    QCheckBox *cbdataonly = nullptr, *cbbackgroundpreview = nullptr;
    QLabel *lbackground = nullptr;
    QToolButton *btnclearbackground = nullptr;
    QSpinBox *edbackgrounddpi = nullptr;
    QSlider *slbrightness = nullptr;
};
