#include "printingfixture.h"
#include "printing/reportdesign.h"

#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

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

namespace {

QRectF ControlAt(const ReportDesign &design, DesignBand band, int control)
{
    return design.section(band)->controls[control].rect;
}

} // namespace

TEST_F(ReportDesignTest, SeveralControlsMoveAndGoTogether)
{
    // 客户名称 and 联系电话 picked one after the other; 联系电话 is the current one.
    design.select(DesignBand::PageHeader, 8);
    design.toggleSelected(DesignBand::PageHeader, 13);
    EXPECT_EQ(design.selectedControls().size(), 2);
    EXPECT_EQ(design.selection(), (ReportDesign::Selection{DesignBand::PageHeader, 13}));
    EXPECT_EQ(design.selectedArea(), QRectF(12, 39, 112, 18));  // on the paper

    // Moved as one, as far as the one nearest the edge may go.
    design.moveSelected(QPointF(0.1, 0.1));
    EXPECT_EQ(ControlAt(design, DesignBand::PageHeader, 8), QRectF(0.1, 29.1, 112, 6));
    EXPECT_EQ(ControlAt(design, DesignBand::PageHeader, 13), QRectF(56.1, 41.1, 56, 6));
    EXPECT_EQ(design.moveSelected(QPointF(-5, 10)), QPointF(-0.1, 1.9));
    EXPECT_EQ(ControlAt(design, DesignBand::PageHeader, 8), QRectF(0, 31, 112, 6));
    EXPECT_EQ(ControlAt(design, DesignBand::PageHeader, 13), QRectF(56, 43, 56, 6));

    // Taking one out again leaves the other.
    design.toggleSelected(DesignBand::PageHeader, 13);
    EXPECT_EQ(design.selectedControls(), (QList<ReportDesign::Selection>{{DesignBand::PageHeader, 8}}));
    EXPECT_EQ(design.selection(), (ReportDesign::Selection{DesignBand::PageHeader, 8}));

    // A rubber band over the signature row of the report footer picks its three texts and
    // two lines, nothing else; Delete takes them all in one step.
    const ReportDesign::Band footer = design.band(DesignBand::ReportFooter);
    design.selectInside(QRectF(QPointF(11, footer.top + 3), QPointF(12 + 153, footer.top + 11)), false);
    EXPECT_EQ(design.selectedControls().size(), 5);
    const int before = design.section(DesignBand::ReportFooter)->controls.size();
    design.removeSelected();
    EXPECT_EQ(design.section(DesignBand::ReportFooter)->controls.size(), before - 5);
    EXPECT_TRUE(design.selectedControls().isEmpty());
    ASSERT_TRUE(design.undo());
    EXPECT_EQ(design.section(DesignBand::ReportFooter)->controls.size(), before);
    EXPECT_EQ(design.selectedControls().size(), 5);
}

TEST_F(ReportDesignTest, ArrangingLinesUpSizesAndSpacesTheSelection)
{
    const struct
    {
        ReportDesign::Arrange how;
        QList<int> picked;  // page header controls, the last one current
        QList<QPair<int, QRectF>> expected;
    } cases[] = {
        {ReportDesign::AlignLeft, {8, 3, 9}, {{8, {0, 29, 112, 6}}, {3, {0, 15, 70, 10}}, {9, {0, 29, 68, 6}}}},
        {ReportDesign::AlignRight, {8, 3, 9}, {{8, {74, 29, 112, 6}}, {3, {116, 15, 70, 10}}, {9, {118, 29, 68, 6}}}},
        {ReportDesign::AlignTop, {8, 3, 9}, {{8, {0, 15, 112, 6}}, {3, {58, 15, 70, 10}}, {9, {118, 15, 68, 6}}}},
        {ReportDesign::AlignBottom, {8, 3, 9}, {{8, {0, 29, 112, 6}}, {3, {58, 25, 70, 10}}, {9, {118, 29, 68, 6}}}},
        {ReportDesign::AlignCenter, {8, 3, 9}, {{8, {37, 29, 112, 6}}, {3, {58, 15, 70, 10}}, {9, {59, 29, 68, 6}}}},
        {ReportDesign::AlignMiddle, {8, 3, 9}, {{8, {0, 22, 112, 6}}, {3, {58, 20, 70, 10}}, {9, {118, 22, 68, 6}}}},
        {ReportDesign::SameWidth, {8, 3, 9}, {{8, {0, 29, 68, 6}}, {3, {58, 15, 68, 10}}, {9, {118, 29, 68, 6}}}},
        {ReportDesign::SameHeight, {8, 3, 9}, {{8, {0, 29, 112, 6}}, {3, {58, 15, 70, 6}}, {9, {118, 29, 68, 6}}}},
        {ReportDesign::DistributeAcross, {12, 13, 11}, {{12, {0, 41, 56, 6}}, {13, {59, 41, 56, 6}}, {11, {118, 35, 68, 6}}}},
        {ReportDesign::DistributeDown, {3, 8, 12}, {{3, {58, 15, 70, 10}}, {8, {0, 30, 112, 6}}, {12, {0, 41, 56, 6}}}},
        // Lines keep their direction when lined up: the two under 送货单 with the title's left.
        {ReportDesign::AlignLeft, {4, 5, 3}, {{4, {58, 25.2, 34, 0}}, {5, {58, 26.2, 34, 0}}, {3, {58, 15, 70, 10}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        QString error;
        ASSERT_TRUE(design.loadFile(file, &error));
        design.select(DesignBand::PageHeader, c.picked.first());
        for (int i = 1; i < c.picked.size(); ++i)
            design.toggleSelected(DesignBand::PageHeader, c.picked[i]);
        ASSERT_TRUE(design.arrange(c.how));
        for (const auto &[control, rect] : c.expected)
            EXPECT_EQ(ControlAt(design, DesignBand::PageHeader, control), rect) << control;
    }
    // Too few to line up or to space.
    design.select(DesignBand::PageHeader, 8);
    EXPECT_FALSE(design.arrange(ReportDesign::AlignLeft));
    design.toggleSelected(DesignBand::PageHeader, 9);
    EXPECT_FALSE(design.arrange(ReportDesign::DistributeAcross));
    EXPECT_TRUE(design.arrange(ReportDesign::AlignTop));
}

TEST_F(ReportDesignTest, UndoAndRedoWalkBackAndForthToTheSameBytes)
{
    QString error;
    const QString edited = dir.filePath("edited.grf");
    ASSERT_TRUE(design.saveFile(file, &error));
    const QByteArray original = ReadAll(file);

    design.select(DesignBand::PageHeader, 8);
    design.toggleSelected(DesignBand::PageHeader, 9);
    design.moveSelected(QPointF(1.3, 0.4));
    design.arrange(ReportDesign::SameWidth);
    design.paste(design.copySelected(), DesignBand::ReportFooter);
    design.duplicateSelected();
    design.moveSelectedToBand(DesignBand::PageFooter);
    design.removeSelected();
    design.change([](ReportTemplate &t) { t.grid->totalText = "总计"; });
    ASSERT_TRUE(design.saveFile(edited, &error));
    const QByteArray after = ReadAll(edited);

    int steps = 0;
    while (design.undo())
        ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_TRUE(design.isDirty());  // the file last saved holds the edits
    ASSERT_TRUE(design.saveFile(file, &error));
    EXPECT_EQ(ReadAll(file), original);

    while (design.redo())
        --steps;
    EXPECT_EQ(steps, 0);
    ASSERT_TRUE(design.saveFile(file, &error));
    EXPECT_EQ(ReadAll(file), after);

    // A new edit after an undo leaves nothing to redo.
    ASSERT_TRUE(design.undo());
    EXPECT_TRUE(design.canRedo());
    design.setBandHeight(DesignBand::PageFooter, 20);
    EXPECT_FALSE(design.canRedo());
}

TEST_F(ReportDesignTest, CopiedControlsPasteIntoAnotherBandOfAnotherTemplate)
{
    // 上单金额 and the note from the detail footer of the A4 note.
    design.select(DesignBand::DetailFooter, 3);
    design.toggleSelected(DesignBand::DetailFooter, 2);
    const QByteArray clip = design.copySelected();
    ASSERT_FALSE(clip.isEmpty());

    ReportDesign other(*ReportTemplate::fromJson(SeededTemplate("delivery-241x93.json")));
    ASSERT_FALSE(other.report().declaresParameter("上单总金额"));
    const int before = other.section(DesignBand::ReportFooter)->controls.size();
    ASSERT_TRUE(other.paste(clip, DesignBand::ReportFooter));
    const ReportSection *footer = other.section(DesignBand::ReportFooter);
    ASSERT_EQ(footer->controls.size(), before + 2);
    // Where they stood in their band, as far as the lower band lets them.
    EXPECT_EQ(footer->controls[before].rect, QRectF(124, 0.5, 62, 7));
    EXPECT_EQ(footer->controls[before].parameter, "上单总金额");
    EXPECT_EQ(footer->controls[before + 1].rect, QRectF(0, 0.5, 124, 7));
    EXPECT_EQ(footer->controls[before + 1].text, "备注：{单据备注}");
    EXPECT_TRUE(other.report().declaresParameter("上单总金额"));
    EXPECT_EQ(other.selectedControls().size(), 2);

    // Pasted again onto themselves they step aside.
    ASSERT_TRUE(other.paste(clip, DesignBand::ReportFooter));
    EXPECT_EQ(other.section(DesignBand::ReportFooter)->controls[before + 2].rect, QRectF(126, 0.5, 62, 7));
    // Not copied controls, or a band that takes none: nothing happens.
    EXPECT_FALSE(other.paste("{\"format\":\"other\"}", DesignBand::ReportFooter));
    EXPECT_FALSE(other.paste(clip, DesignBand::Detail));
}

TEST_F(ReportDesignTest, AControlMovedIntoAnotherBandKeepsItsPlaceOnThePageAsFarAsTheBandHoldsIt)
{
    // The page footer's text, up into the report footer just above: at that band's foot.
    design.select(DesignBand::PageFooter, 0);
    ASSERT_TRUE(design.moveSelectedToBand(DesignBand::ReportFooter));
    EXPECT_EQ(design.section(DesignBand::PageFooter)->controls.size(), 1);
    const ReportDesign::Selection moved = design.selection();
    EXPECT_EQ(moved.band, DesignBand::ReportFooter);
    EXPECT_EQ(moved.control, 7);
    EXPECT_EQ(ControlAt(design, DesignBand::ReportFooter, 7), QRectF(0, 9.5, 120, 4.5));

    // 送货单 and 客户名称 down into the report header, a band of no height: it grows to
    // hold the taller one, both at its top, their x kept.
    design.select(DesignBand::PageHeader, 3);
    design.toggleSelected(DesignBand::PageHeader, 8);
    ASSERT_TRUE(design.moveSelectedToBand(DesignBand::ReportHeader));
    EXPECT_EQ(design.section(DesignBand::ReportHeader)->height, 10);
    EXPECT_EQ(ControlAt(design, DesignBand::ReportHeader, 0), QRectF(58, 0, 70, 10));
    EXPECT_EQ(ControlAt(design, DesignBand::ReportHeader, 1), QRectF(0, 0, 112, 6));
    EXPECT_EQ(design.section(DesignBand::PageHeader)->controls.size(), 13);
    EXPECT_EQ(design.selectedControls().size(), 2);
    EXPECT_FALSE(design.moveSelectedToBand(DesignBand::Detail));
}

TEST_F(ReportDesignTest, PositionsSnapToWholeMillimetresOrToTenthsWhenSnappingIsOff)
{
    const struct
    {
        bool on;
        double in, out;
    } cases[] = {{true, 103.64, 104}, {true, 103.49, 103}, {true, -0.4, 0}, {false, 103.64, 103.6}, {false, 103.65, 103.7}, {false, 7, 7}};
    for (const auto &c : cases) {
        design.setSnapToGrid(c.on);
        EXPECT_DOUBLE_EQ(design.snap(c.in), c.out) << c.on << " " << c.in;
    }
}
