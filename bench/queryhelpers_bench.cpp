#include "benchdata.h"

#include "core/database.h"
#include "core/queryhelpers.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The "maximum plus one" every new bill takes its FInterID from, over about 1,000,000 lines.
void BM_NextNumberOfBills(benchmark::State &state)
{
    Database &db = BenchDatabase();
    for (auto _ : state) {
        QString next = NextNumber(db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID"));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_NextNumberOfBills)->Unit(benchmark::kMicrosecond);

// A bill's status by its FInterID, as the status commands and the lists read it.
void BM_SelectValueBillStatus(benchmark::State &state)
{
    Database &db = BenchDatabase();
    const int bills = SelectValue(db, QStringLiteral("cqsalebill"), QStringLiteral("max(FInterID)")).toInt();
    std::mt19937 random(7);
    for (auto _ : state) {
        const int id = 1 + static_cast<int>(random() % static_cast<unsigned>(bills));
        QString status = SelectValue(db, QStringLiteral("cqsalebill"), QStringLiteral("FBillStatus"), Where(QStringLiteral("FInterID=?"), {id}));
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_SelectValueBillStatus)->Unit(benchmark::kMicrosecond);

} // namespace
