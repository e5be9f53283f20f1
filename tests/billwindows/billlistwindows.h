#pragma once

#include "ui/session.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"

#include <memory>

// A shop with three delivery notes of the last days, saved as clerks leave them: A (three
// lines, the middle one without guige and priced 0; 未打印), B (two lines, 已打印) and C (one
// line, 已签回, made by another clerk). Message boxes and file dialogs are
// scripted.
class BillListWindowTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        Msg::startScript();
        session = OpenSession(folder(), {{"查单界面数据展示方式", "0"}, {"自动查单天数", "7"}, {"金额精度", "#,##0.00"}, {"数量精度", "#0.00"},
                                         {"未打印的颜色", "clWhite"}, {"已打印的颜色", "$00C8F0C8"}, {"已签回的颜色", "clSkyBlue"}});
        const QDate today = QDate::currentDate();
        bill("XS-A", "甲公司", {{"螺丝", "M6", "个", "10", "1.5"}, {"螺母", "", "", "0", "0"}, {"垫片", "M6", "", "2", "3"}}, "未打印",
             today.addDays(-3), "系统管理员");
        bill("XS-B", "乙公司", {{"螺丝", "M8", "个", "4", "2"}, {"钢管", "DN25", "根", "1", "1000"}}, "已打印", today.addDays(-1), "系统管理员");
        bill("XS-C", "丙公司", {{"螺丝", "M6", "个", "5", "1"}}, "已签回", today, "张三");
    }
    void TearDown() override
    {
        Msg::stopScript();
        FileDialog::stopScript();
        session.reset();
        BackendTest::TearDown();
    }
    // A bill as the editor saves it, numbered no; returns its FInterID.
    QString bill(const char *no, const char *customer, const QList<ClerkLine> &lines, const char *status, const QDate &date,
                 const char *maker)
    {
        ClerkBill b{customer, lines, date.toString(Qt::ISODate), maker, "备注"};
        b.status = status;
        b.billNo = no;
        const QString id = SaveClerkBill(db(), session->params, b);
        EXPECT_FALSE(id.isEmpty()) << no;
        return id;
    }
    QString status(int id)
    {
        return SelectValue(db(), "cqsalebill", "FBillStatus", Where("FInterID=? and FEntryID=1", {id})).trimmed();
    }

    std::unique_ptr<Session> session;
};
