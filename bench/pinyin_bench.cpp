#include "core/pinyin.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

namespace {

// Fragments of the names the initials are computed for: customers and
// products with their sizes, models and units. Some carry level-2 characters
// (鑫, 犇, 淼, 琪) that go through the code-point table.
QStringList nameFragments()
{
    return {
        QStringLiteral("上海华联超市有限公司"), QStringLiteral("鑫源五金建材商行"),
        QStringLiteral("A4复印纸 80g 500张/包"), QStringLiteral("不锈钢螺丝 M6x20"),
        QStringLiteral("犇腾物流"), QStringLiteral("淼淼水产批发部"),
        QStringLiteral("琪琪服饰"), QStringLiteral("PVC管 DN25 4米"),
        QStringLiteral("广州市白云区永泰路12号"), QStringLiteral("张三"),
        QStringLiteral("LED灯泡 9W 暖白"), QStringLiteral("中国石化加油站"),
        QStringLiteral("Model X-200"), QStringLiteral("（含税）"),
        QStringLiteral("纸箱 60*40*40cm 五层"), QStringLiteral("杭州西湖龙井茶叶"),
    };
}

// Mixed Chinese/ASCII text of about length characters, the same on every run.
QString mixedText(qsizetype length)
{
    const QStringList fragments = nameFragments();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<qsizetype> pick(0, fragments.size() - 1);
    QString text;
    text.reserve(length + 64);
    while (text.size() < length) {
        text += fragments.at(pick(random));
        text += QLatin1Char(' ');
    }
    text.truncate(length);
    return text;
}

// One megabyte of UTF-16 text in a single call.
void BM_PinyinInitialsLargeText(benchmark::State &state)
{
    const QString text = mixedText(512 * 1024);
    for (auto _ : state) {
        QString initials = PinyinInitials(text);
        benchmark::DoNotOptimize(initials);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_PinyinInitialsLargeText);

// The usual call: one customer or product name at a time, as when the
// customer window recomputes the codes of every customer.
void BM_PinyinInitialsNames(benchmark::State &state)
{
    const QStringList names = nameFragments();
    qsizetype characters = 0;
    for (const QString &name : names)
        characters += name.size();
    for (auto _ : state) {
        for (const QString &name : names) {
            QString initials = PinyinInitials(name);
            benchmark::DoNotOptimize(initials);
        }
    }
    state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(BM_PinyinInitialsNames);

} // namespace
