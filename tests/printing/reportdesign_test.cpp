#include "printingfixture.h"
#include "printing/reportdesign.h"

#include <QTemporaryDir>

namespace {

// A design of the seeded A4 delivery note, read from a file as the designer reads it.
class ReportDesignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("送货单(A4).grf");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(SeededTemplate("delivery-a4.json"));
        out.close();
        QString error;
        ASSERT_TRUE(design.loadFile(file, &error)) << error.toStdString();
    }

    // The first text control of the page header and its index.
    int titleControl() const
    {
        const ReportSection *s = design.section(DesignBand::PageHeader);
        for (int i = 0; i < s->controls.size(); ++i)
            if (s->controls[i].kind == ReportControl::Text && s->controls[i].text == "{公司名称}")
                return i;
        return -1;
    }

    QTemporaryDir dir;
    QString file;
    ReportDesign design;
};

} // namespace

TEST_F(ReportDesignTest, AMovedControlKeepsItsPlaceAfterSaveAndReload)
{
    const int title = titleControl();
    ASSERT_GE(title, 0);
    const QRectF before = design.section(DesignBand::PageHeader)->controls[title].rect;
    // Picked where the canvas shows it, dragged as one gesture.
    const QRectF shown = design.controlRect(DesignBand::PageHeader, title);
    const ReportDesign::Hit hit = design.hitTest(shown.center(), 1);
    ASSERT_EQ(hit.kind, ReportDesign::Hit::Control);
    ASSERT_EQ(hit.control, title);
    design.select(hit.band, hit.control);
    design.beginGesture();
    for (double dx : {1.0, 2.5, 4.0})
        design.setSelectedRect(before.translated(dx, 3));
    design.endGesture();
    EXPECT_TRUE(design.isDirty());

    QString error;
    ASSERT_TRUE(design.saveFile(file, &error)) << error.toStdString();
    EXPECT_FALSE(design.isDirty());
    ReportDesign reloaded;
    ASSERT_TRUE(reloaded.loadFile(file, &error)) << error.toStdString();
    EXPECT_EQ(reloaded.section(DesignBand::PageHeader)->controls[title].rect, before.translated(4, 3));
    // Everything else came through unchanged.
    ReportTemplate expected = *ReportTemplate::fromJson(SeededTemplate("delivery-a4.json"));
    expected.pageHeader.controls[title].rect = before.translated(4, 3);
    EXPECT_EQ(reloaded.report().toJson(), expected.toJson());
}

TEST_F(ReportDesignTest, UndoStepsBackOneEditOrOneGestureAtATime)
{
    const ReportTemplate original = design.report();
    const int title = titleControl();
    design.select(DesignBand::PageHeader, title);
    const QRectF start = design.selectedControl()->rect;

    design.beginGesture();  // a drag: many moves, one step
    design.setSelectedRect(start.translated(1, 0));
    design.setSelectedRect(start.translated(2, 0));
    design.endGesture();
    design.setBandHeight(DesignBand::PageFooter, 12);
    const int added = design.addControl(DesignBand::ReportFooter, ReportControl::Parameter, QPointF(60, design.band(DesignBand::ReportFooter).top + 2));
    ASSERT_GE(added, 0);

    ASSERT_TRUE(design.undo());
    EXPECT_EQ(design.section(DesignBand::ReportFooter)->controls.size(), original.reportFooter.controls.size());
    ASSERT_TRUE(design.undo());
    EXPECT_EQ(design.section(DesignBand::PageFooter)->height, original.pageFooter.height);
    EXPECT_EQ(design.section(DesignBand::PageHeader)->controls[title].rect, start.translated(2, 0));
    EXPECT_TRUE(design.isDirty());
    ASSERT_TRUE(design.undo());
    EXPECT_EQ(design.section(DesignBand::PageHeader)->controls[title].rect, start);
    // Back where the file was: nothing to save, nothing more to undo.
    EXPECT_FALSE(design.isDirty());
    EXPECT_EQ(design.report().toJson(), original.toJson());
    EXPECT_FALSE(design.undo());
}

TEST_F(ReportDesignTest, ControlsStayInsideTheirBandAndBandsHoldTheirControls)
{
    const int title = titleControl();
    design.select(DesignBand::PageHeader, title);
    const double width = design.contentWidth();
    const double height = design.section(DesignBand::PageHeader)->height;

    design.moveSelected(QPointF(500, 500));
    QRectF r = design.selectedControl()->rect;
    EXPECT_DOUBLE_EQ(r.right(), width);
    EXPECT_DOUBLE_EQ(r.bottom(), height);
    design.moveSelected(QPointF(-900, -900));
    EXPECT_EQ(design.selectedControl()->rect.topLeft(), QPointF(0, 0));

    // The left handle past the right side leaves the smallest box; the right one stops at the band.
    design.resizeSelected(ReportDesign::Left, QPointF(1000, 0));
    EXPECT_DOUBLE_EQ(design.selectedControl()->rect.width(), 1.0);
    design.resizeSelected(ReportDesign::Right | ReportDesign::Bottom, QPointF(1000, 1000));
    r = design.selectedControl()->rect;
    EXPECT_DOUBLE_EQ(r.right(), width);
    EXPECT_DOUBLE_EQ(r.bottom(), height);

    // A band does not get lower than what it holds.
    design.setBandHeight(DesignBand::PageHeader, 3);
    EXPECT_DOUBLE_EQ(design.section(DesignBand::PageHeader)->height, height);
    // The detail band's edge sets the row height.
    const double title_ = design.report().grid->titleHeight;
    design.setBandHeight(DesignBand::Detail, title_ + 9);
    EXPECT_DOUBLE_EQ(design.report().grid->rowHeight, 9);

    // The lower edge of a band of no height can still be picked.
    const ReportDesign::Band empty = design.band(DesignBand::ReportHeader);
    ASSERT_EQ(empty.height, 0);
    const ReportDesign::Hit edge = design.hitTest(QPointF(design.report().page.left + 50, empty.top), 0.5);
    EXPECT_EQ(edge.kind, ReportDesign::Hit::BandEdge);
}

TEST_F(ReportDesignTest, WhatTheDesignerSavesIsATemplateThePrintingReads)
{
    // A parameter placed from the palette is declared with it.
    design.change([](ReportTemplate &t) { t.parameters.clear(); t.detailFooter.controls.clear(); t.reportFooter.controls.clear(); });
    design.addControl(DesignBand::ReportFooter, ReportControl::Parameter, QPointF(20, design.band(DesignBand::ReportFooter).top));
    design.changeSelected([](ReportControl &c) { c.parameter = "上单总金额"; });
    QString error;
    ASSERT_TRUE(design.saveFile(file, &error)) << error.toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const std::optional<ReportTemplate> saved = ReportTemplate::fromJson(in.readAll());
    in.close();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->declaresParameter("上单总金额"));

    // A field control without its field would not print: the file stays as it was.
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    design.addControl(DesignBand::PageHeader, ReportControl::Field, QPointF(30, design.band(DesignBand::PageHeader).top + 1));
    design.changeSelected([](ReportControl &c) { c.field.clear(); });
    EXPECT_FALSE(design.saveFile(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(design.isDirty());
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}
