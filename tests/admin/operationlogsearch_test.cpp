/*
 * Tests OperationLogSearch over a fixed set of six log rows. It covers filtering by a date period,
 * a user and space-separated words with the newest row first, and the refusal texts for bad
 * queries. On SQLite it also checks that the statement run for a period alone uses the time index
 * without a separate sort. The search can hand back its statement text, which the plan test runs
 * again with its own bound values.
 */
#include "admin/operationlogsearch.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class OperationLogSearchTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Emptied first so that the expected lists depend only on the six rows below.
        db().exec("delete from piOperation");
        const struct
        {
            const char *time, *user, *module, *function, *memo;
        } rows[] = {
            {"2026-11-30 23:59:59", "系统管理员", "销售(送货)单", "新增", "XS-001"},
            {"2026-12-01 08:00:00", "系统管理员", "系统设置", "保存", ""},
            {"2026-12-01 09:30:00", "Clerk", "销售(送货)单", "打印", "XS-002 100%"},
            {"2026-12-15 10:00:00", "clerk", "产品资料", "导出", "单据查询界面导出查询结果"},
            {"2026-12-31 23:59:59", "系统管理员", "销售(送货)单", "删除", "XS-003"},
            {"2027-01-01 00:00:00", "系统管理员", "销售(送货)单", "新增", "XS-004"},
        };
        for (const auto &r : rows)
            InsertRow(db(), "piOperation", {{"FTime", r.time}, {"FUserName", r.user}, {"FModule", r.module}, {"FFunction", r.function}, {"FMemo", r.memo}});
    }
    QStringList times(const OperationLogQuery &q)
    {
        QStringList out;
        for (const OperationLogRow &r : OperationLogSearch(db()).search(q))
            out << r.time;
        return out;
    }
};
VORDEX_INSTANTIATE_BACKENDS(OperationLogSearchTest);

TEST_P(OperationLogSearchTest, PeriodUserAndWordsNewestFirst)
{
    const QDate from(2026, 12, 1), to(2026, 12, 31);
    const struct
    {
        QString user, words;
        QStringList expected;
    } cases[] = {
        {"", "", {"2026-12-31 23:59:59", "2026-12-15 10:00:00", "2026-12-01 09:30:00", "2026-12-01 08:00:00"}},
        {"CLERK", "", {"2026-12-15 10:00:00", "2026-12-01 09:30:00"}},
        {"", "送货 XS", {"2026-12-31 23:59:59", "2026-12-01 09:30:00"}},
        {"", "保存", {"2026-12-01 08:00:00"}},   // function
        {"", "查询界面", {"2026-12-15 10:00:00"}}, // memo
        {"", "100%", {"2026-12-01 09:30:00"}},    // % matches itself only
        {"", "0%", {"2026-12-01 09:30:00"}},
        {"", "' or 1=1 --", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(times({from, to, c.user, c.words}), c.expected) << c.user.toStdString() << "/" << c.words.toStdString();
}

TEST_P(OperationLogSearchTest, BadQueriesAreRefused)
{
    // Each bad query gets its own message, and an acceptable one gets an empty string; 21 words is
    // one more than the limit.
    EXPECT_EQ(OperationLogSearch::refusal({QDate(2026, 12, 2), QDate(2026, 12, 1), {}, {}}), "开始日期不能晚于结束日期，请更正!");
    EXPECT_EQ(OperationLogSearch::refusal({QDate(), QDate(2026, 12, 1), {}, {}}), "请输入正确的查询日期（yyyy-MM-dd）。");
    EXPECT_EQ(OperationLogSearch::refusal({QDate(2026, 12, 1), QDate(2026, 12, 1), {}, QStringList(21, "a").join(' ')}),
              "检索内容最多可以输入 20 个词（以空格分隔），现在有 21 个，请减少后再查找。");
    EXPECT_EQ(OperationLogSearch::refusal({QDate(2026, 12, 1), QDate(2026, 12, 1), {}, "a b"}), "");
}

TEST_P(OperationLogSearchTest, ThePeriodRunsOnAnIndex)
{
    if (db().dialect().isPostgres())
        GTEST_SKIP() << "the plan is checked on SQLite";
    // The plan of the statement the search itself runs, for a period alone.
    QString statement;
    OperationLogSearch(db()).search({QDate(2026, 12, 1), QDate(2026, 12, 31), {}, {}}, &statement);
    ASSERT_FALSE(statement.isEmpty());
    // The plan is taken with the first day and the day after the last as bound values; the first
    // case shows that the 2027-01-01 00:00:00 row falls outside the period.
    QSqlQuery q = db().exec("explain query plan " + statement, {"2026-12-01", "2027-01-01"});
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + "\n";
    EXPECT_TRUE(plan.contains("ix_operation_time")) << plan.toStdString();
    // A TEMP B-TREE line would mean the newest-first order is sorted separately instead of being
    // read from the index.
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
}
