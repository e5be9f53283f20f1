/*
 * Edits the template's page: a paper chosen from a fixed list or custom, width and height, four
 * margins, the default font and the description, and it hosts the overlay panel, whose edited
 * signal it passes on. Changes go through pageEdit, which is skipped while load() runs, and paper
 * or size changes call load() afterwards so the paper combo and the six boxes match what was
 * stored.
 */
#include "frmreportpagepanel.h"

#include "designkit.h"
#include "frmreportoverlay.h"
#include "reportdesign.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {

using namespace DesignKit;

// The combo lists these papers in this order, so combo index i is kPapers[i]; the custom entry
// added after them has the index std::size(kPapers).
const struct
{
    const char *name;
    double width, height;
} kPapers[] = {{"A4 (210×297)", 210, 297}, {"241×280 连续纸", 241, 280}, {"241×140 二等分", 241, 140},
               {"241×93 三等分", 241, 93},  {"A5 (148×210)", 148, 210},  {"A5 横向 (210×148)", 210, 148}};

} // namespace

TReportPagePanel::TReportPagePanel(ReportDesign &design, QWidget *parent) : QWidget(parent), m_design(design)
{
    QWidget *page = this;
    auto *form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QStringList papers;
    for (const auto &p : kPapers)
        papers.append(QString::fromUtf8(p.name));
    papers.append(QStringLiteral("自定义"));
    cbpaper = combo(page, "cbpaper", papers, false);
    form->addRow(QStringLiteral("纸张:"), cbpaper);
    auto *size = new QHBoxLayout;
    edpagewidth = spin(page, "edpagewidth", 50, 1000);
    edpageheight = spin(page, "edpageheight", 50, 2000);
    size->addWidget(edpagewidth);
    size->addWidget(new QLabel(QStringLiteral("×"), page));
    size->addWidget(edpageheight);
    size->addWidget(new QLabel(QStringLiteral("mm"), page));
    form->addRow(QStringLiteral("宽×高:"), size);
    auto *margins = new QGridLayout;
    edleft = spin(page, "edleft", 0, 100);
    edtop = spin(page, "edtop", 0, 100);
    edright = spin(page, "edright", 0, 100);
    edbottom = spin(page, "edbottom", 0, 100);
    margins->addWidget(new QLabel(QStringLiteral("左"), page), 0, 0);
    margins->addWidget(edleft, 0, 1);
    margins->addWidget(new QLabel(QStringLiteral("上"), page), 0, 2);
    margins->addWidget(edtop, 0, 3);
    margins->addWidget(new QLabel(QStringLiteral("右"), page), 1, 0);
    margins->addWidget(edright, 1, 1);
    margins->addWidget(new QLabel(QStringLiteral("下"), page), 1, 2);
    margins->addWidget(edbottom, 1, 3);
    form->addRow(QStringLiteral("页边距(mm):"), margins);
    auto *fontRow = new QHBoxLayout;
    cbpagefont = combo(page, "cbpagefont", fontFamilies(), true);
    edpagefontsize = spin(page, "edpagefontsize", 4, 72);
    fontRow->addWidget(cbpagefont, 1);
    fontRow->addWidget(edpagefontsize);
    form->addRow(QStringLiteral("默认字体:"), fontRow);
    eddescription = new QLineEdit(page);
    eddescription->setObjectName(QStringLiteral("eddescription"));
    form->addRow(QStringLiteral("说明:"), eddescription);
    m_overlay = new TReportOverlayPanel(m_design, page);
    form->addRow(m_overlay);
    connect(m_overlay, &TReportOverlayPanel::edited, this, &TReportPagePanel::edited);

    const auto pageEdit = [this](const std::function<void(ReportTemplate &)> &edit) {
        if (m_loading)
            return;
        m_design.change(edit);
        Q_EMIT edited();
    };
    // A listed paper sets only width and height; the custom entry falls outside the array and
    // changes nothing. load() then brings the boxes in line with the new size.
    connect(cbpaper, &QComboBox::currentIndexChanged, this, [this, pageEdit](int i) {
        if (i < 0 || i >= static_cast<int>(std::size(kPapers)))
            return;
        pageEdit([i](ReportTemplate &t) {
            t.page.width = kPapers[i].width;
            t.page.height = kPapers[i].height;
        });
        load();
    });
    // Any of the six boxes rebuilds the whole page from all six values. With width 210 and left
    // and right margins of 100 each, 200 is not below 210 - 10, so the page is refused and load()
    // puts the previous values back.
    for (QDoubleSpinBox *s : {edpagewidth, edpageheight, edleft, edtop, edright, edbottom})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, pageEdit] {
            const ReportPage p{edpagewidth->value(), edpageheight->value(), edleft->value(), edtop->value(), edright->value(), edbottom->value()};
            // Margins that leave no room to print are not taken.
            if (p.left + p.right >= p.width - 10 || p.top + p.bottom >= p.height - 10) {
                load();
                return;
            }
            pageEdit([p](ReportTemplate &t) { t.page = p; });
            // Reloading after an accepted size picks the matching paper, so typing 210 by 297
            // selects the A4 entry and any size not in the list selects custom.
            load();
        });
    connect(cbpagefont, &QComboBox::currentTextChanged, this, [pageEdit](const QString &text) {
        if (!text.trimmed().isEmpty())
            pageEdit([text](ReportTemplate &t) { t.font.family = text.trimmed(); });
    });
    connect(edpagefontsize, &QDoubleSpinBox::valueChanged, this, [pageEdit](double v) { pageEdit([v](ReportTemplate &t) { t.font.size = v; }); });
    // The description commits when editing finishes and only if it differs, so leaving the field
    // unchanged makes no edit.
    connect(eddescription, &QLineEdit::editingFinished, this, [this, pageEdit] {
        if (eddescription->text() != m_design.report().description)
            pageEdit([this](ReportTemplate &t) { t.description = eddescription->text(); });
    });
}

void TReportPagePanel::load()
{
    m_loading = true;
    const ReportTemplate &t = m_design.report();
    // Starts at the custom entry and takes any listed paper whose width and height both match to
    // within 0.01 mm; this runs with m_loading set, so setting the combo does not edit the page.
    int paper = static_cast<int>(std::size(kPapers));
    for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i)
        if (std::abs(kPapers[i].width - t.page.width) < 0.01 && std::abs(kPapers[i].height - t.page.height) < 0.01)
            paper = i;
    cbpaper->setCurrentIndex(paper);
    edpagewidth->setValue(t.page.width);
    edpageheight->setValue(t.page.height);
    edleft->setValue(t.page.left);
    edtop->setValue(t.page.top);
    edright->setValue(t.page.right);
    edbottom->setValue(t.page.bottom);
    cbpagefont->setCurrentText(t.font.family);
    edpagefontsize->setValue(t.font.size);
    // A description being typed is not overwritten by a reload caused by another edit.
    if (!eddescription->hasFocus())
        eddescription->setText(t.description);
    // The overlay panel is reloaded here too, so one load() call from the window refreshes the
    // whole page tab.
    m_overlay->load();
    m_loading = false;
}
