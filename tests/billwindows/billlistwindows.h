#pragma once

#include "app/session.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"

#include <memory>

// A shop with three delivery notes of the last days: A (three lines, 未打印), B (two lines,
// 已打印) and C (one line, 已签回, made by another clerk). Message boxes and file dialogs are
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
        line(1, 1, "XS-A", "甲公司", "螺丝", 10, 1.5, "未打印", today.addDays(-3), "系统管理员");
        line(1, 2, "XS-A", "甲公司", "螺母", 0, 0, "未打印", today.addDays(-3), "系统管理员");
        line(1, 3, "XS-A", "甲公司", "垫片", 2, 3, "未打印", today.addDays(-3), "系统管理员");
        line(2, 1, "XS-B", "乙公司", "螺丝", 4, 2, "已打印", today.addDays(-1), "系统管理员");
        line(2, 2, "XS-B", "乙公司", "钢管", 1, 1000, "已打印", today.addDays(-1), "系统管理员");
        line(3, 1, "XS-C", "丙公司", "螺丝", 5, 1, "已签回", today, "张三");
    }
    void TearDown() override
    {
        Msg::stopScript();
        FileDialog::stopScript();
        session.reset();
        BackendTest::TearDown();
    }
    void line(int id, int entry, const char *no, const char *customer, const char *name, double qty, double price,
              const char *status, const QDate &date, const char *maker)
    {
        InsertRow(db(), "cqsalebill", {{"FInterID", id}, {"FEntryID", entry}, {"ftype", 1}, {"fbillno", no}, {"fcs", customer},
                                       {"fxinghao", name}, {"fqty", qty}, {"fprice", price}, {"famount", qty * price},
                                       {"FBillStatus", status}, {"FDate", date}, {"fzhidan", maker}, {"fmemo", "备注"}});
    }
    QString status(int id)
    {
        return SelectValue(db(), "cqsalebill", "FBillStatus", Where("FInterID=? and FEntryID=1", {id})).trimmed();
    }

    std::unique_ptr<Session> session;
};
