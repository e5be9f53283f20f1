#pragma once

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class ReportDesign;
class TReportOverlayPanel;

// 页面 on the designer's right: the paper (a listed size or its own), the margins, the default
// font, the description, and 套打 (the blank form the data is laid onto).
class TReportPagePanel : public QWidget
{
    Q_OBJECT
public:
    TReportPagePanel(ReportDesign &design, QWidget *parent = nullptr);

    // Shows the template's page.
    void load();

Q_SIGNALS:
    void edited();

private:
    ReportDesign &m_design;
    bool m_loading = false;
    QComboBox *cbpaper = nullptr, *cbpagefont = nullptr;
    QDoubleSpinBox *edpagewidth = nullptr, *edpageheight = nullptr, *edleft = nullptr, *edtop = nullptr, *edright = nullptr,
                   *edbottom = nullptr, *edpagefontsize = nullptr;
    QLineEdit *eddescription = nullptr;
    TReportOverlayPanel *m_overlay = nullptr;
};
