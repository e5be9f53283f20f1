#pragma once

#include "reportdata.h"
#include "reportdesign.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class TReportDesignCanvas;
class TReportDesignEditBar;
class TReportGridPanel;
class TReportPagePanel;
struct Session;

// 模板设计: the designer of a print template file. The canvas with the palette on its left,
// on the right the properties of the chosen control, the detail grid's columns, the page, and
// a live preview of the template on a saved bill. 保存模板 writes the file, 保存并关闭 writes
// it and closes.
class TReportDesignForm : public QDialog
{
    Q_OBJECT
public:
    TReportDesignForm(Session &session, QWidget *owner = nullptr);

    QString l_FileName;  // name + ".grf"
    QString l_FilePath;  // the folder, with a trailing '/'
    int l_GongnengID = 103;
    QString l_PreviewInterID;  // the bill the preview shows; the latest bill when empty
    ReportData l_PreviewData;  // function 1001: the rows the preview shows

    ReportDesign &design() { return m_design; }
    // 保存模板; false (with the message shown) when the file could not be written.
    bool btnSaveClick();
    // Esc and the close button: asks to save changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void fitCanvas();
    QWidget *buildPalette();
    QWidget *buildProperties();
    QWidget *buildPreview();
    // After any edit: the canvas, the panels, the title and (a moment later) the preview.
    void edited();
    void selectionChanged();
    void loadProperties();
    // A property edit: of every selected control, or (text, name, field) of the current one.
    void editControl(const std::function<void(ReportControl &)> &edit, bool everySelected = true);
    void updateTitle();
    void renderPreview();
    // The blank form under the canvas, made again when the template's form changed.
    void refreshBackground();
    void openPreview();
    // The preview shows the bill of this number; false (and the preview as it was) when there is none.
    bool previewBill(const QString &billNo);
    QStringList fields() const;
    ReportData previewData(const ReportTemplate &report);

    Session &m_session;
    ReportDesign m_design;
    bool m_shown = false;
    bool m_loading = false;
    bool m_fitWidth = true;
    QStringList m_fields;
    QString m_previewBill;  // FInterID
    int m_previewOption = 0;  // the price option, as in the print dialog

    TReportDesignCanvas *m_canvas = nullptr;
    QScrollArea *m_canvasScroll = nullptr;
    QList<QToolButton *> m_tools;
    TReportDesignEditBar *m_editBar = nullptr;
    QTabWidget *m_tabs = nullptr;

    // Properties of the chosen control, or of the chosen band.
    QStackedWidget *m_propertyPages = nullptr;
    QLabel *lkind = nullptr, *lband = nullptr;
    QLineEdit *edname = nullptr;
    QPlainTextEdit *edtext = nullptr;
    QComboBox *cbfield = nullptr, *cbfontname = nullptr, *cbalign = nullptr, *cbvalign = nullptr, *cbformat = nullptr,
              *cbscope = nullptr;
    QDoubleSpinBox *edfontsize = nullptr, *edx = nullptr, *edy = nullptr, *edwidth = nullptr, *edheight = nullptr,
                   *edlinewidth = nullptr, *edbandheight = nullptr;
    QCheckBox *cbbold = nullptr, *cbitalic = nullptr, *cbunderline = nullptr, *cbwrap = nullptr, *cbblankzero = nullptr,
              *cbskipempty = nullptr, *cbdesignonly = nullptr, *cbborderL = nullptr, *cbborderT = nullptr, *cbborderR = nullptr, *cbborderB = nullptr;
    QToolButton *btnimage = nullptr;
    QComboBox *cbcolor = nullptr, *cbbarcode = nullptr;

    TReportGridPanel *m_gridPanel = nullptr;
    TReportPagePanel *m_pagePanel = nullptr;
    QByteArray m_backgroundKey;  // the form the canvas shows

    // The live preview.
    QLabel *m_previewImage = nullptr;
    QLabel *m_previewNote = nullptr;
    QSpinBox *edpreviewpage = nullptr;
    QLineEdit *edpreviewbill = nullptr;
    QComboBox *cbpreviewprice = nullptr;
    QTimer *m_previewTimer = nullptr;
};
