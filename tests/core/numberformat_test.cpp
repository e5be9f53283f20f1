#include "core/numberformat.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberFormat, Patterns)
{
    const struct
    {
        const char *pattern;
        double value;
        const char *text;
    } cases[] = {
        {"0.00", 1.005, "1.01"},        // half away from zero on the value as written
        {"#0", -2.5, "-3"},
        {"#0", 2.5, "3"},
        {"#0", 2.4999, "2"},
        {"#0.00", 0, "0.00"},
        {"#0.00", -0.004, "0.00"},      // no minus sign on a zero result
        {"#0.00", 0.005, "0.01"},
        {"#0.00", 0.05, "0.05"},
        {"#0.0", 9.96, "10.0"},
        {"#0.000", 2.0005, "2.001"},
        {"#0.0000", 1.23456789, "1.2346"},
        {"#,##0", 1234567.5, "1,234,568"},
        {"#,##0.00", -1234.565, "-1,234.57"},
        {"#,##0.000", 999.9995, "1,000.000"},
        {"#,##0.0000", 12, "12.0000"},
        {"#,##0.00", 123, "123.00"},
        {"#,##0.00", 1e15, "1,000,000,000,000,000.00"},
        {"#0.00", 123456789012.345, "123456789012.35"},
        {"#0.##", 1.5, "1.5"},
        {"#0.##", 2, "2"},
        {"0.00", 0.1 + 0.2, "0.30"},
        {"#0.00", 4.35 * 100 / 100, "4.35"},
        // At most 30 digits before or after the point, whatever the pattern asks.
        {"000000000000000000000000000000000000000000000000000000000000000000000000000000.00", 42,
         "000000000000000000000000000042.00"},
        {"#,##0.00000000000000000000000000000000000000", 1, "1.000000000000000000000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberFormat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(ReadNumber, Cells)
{
    const struct
    {
        const char *text;
        double value;
        bool ok;
    } cases[] = {
        {" 1,234.50 ", 1234.5, true},
        {"-3", -3, true},
        {"+3", 3, true},
        {"", 0, false},
        {"12a", 0, false},
        {"  ", 0, false},
        {".5", 0.5, true},
        {"5.", 5, true},
        {"-1,234.57", -1234.57, true},
        {"12,345,678", 12345678, true},
        {"1,000,000,000,000,000.00", 1e15, true},
        {"1e-05", 0.00001, true},   // as a 'g' formatted text writes small values
        {"2.5E+3", 2500, true},
        // "," only between groups of three digits
        {"1,5", 0, false},
        {"1,2,3", 0, false},
        {"1,23", 0, false},
        {"1234,567", 0, false},
        {",123", 0, false},
        {"1,234,56", 0, false},
        {"1,", 0, false},
        {"1,234.5,6", 0, false},
        {"1.234,5", 0, false},
        // only finite decimals
        {"inf", 0, false},
        {"-INF", 0, false},
        {"Infinity", 0, false},
        {"nan", 0, false},
        {"-NaN", 0, false},
        {"0x1p3", 0, false},
        {"0X10", 0, false},
        {"1e999", 0, false},
        {"-1e400", 0, false},
        {"1e", 0, false},
        {"e5", 0, false},
        {".", 0, false},
        {"-", 0, false},
        {"--1", 0, false},
        {"- 1", 0, false},
        {"1 000", 0, false},
        {"１２", 0, false},       // full-width digits
    };
    for (const auto &c : cases) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ReadNumber(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// The largest numbers the program writes, grouped, read back as the same numbers.
TEST(ReadNumber, WhatNumberFormatWritesReadsBack)
{
    for (const double value : {-9.943595423565493e+303, 1.234567890123e300, -1234.5}) {
        const QString shown = NumberFormat("#,##0.000000000000000000000000000000", value);
        bool ok = false;
        EXPECT_DOUBLE_EQ(ReadNumber(shown, &ok), value) << shown.size();
        EXPECT_TRUE(ok) << shown.toStdString();
    }
    // The largest doubles: rounded to 15 digits they would be written past the largest double.
    const double largest = std::numeric_limits<double>::max();
    for (const double value : {largest, -largest, std::nextafter(largest, 0.0)}) {
        for (const char *pattern : {"0.###############", "#,##0.00", "0"}) {
            const QString shown = NumberFormat(QString::fromLatin1(pattern), value);
            bool ok = false;
            const double read = ReadNumber(shown, &ok);
            EXPECT_TRUE(ok) << pattern << " " << shown.toStdString();
            EXPECT_NEAR(read / value, 1.0, 1e-14) << pattern << " " << shown.toStdString();
        }
    }
}

// Inputs kept from fuzzing, as the fuzz target takes them: the first 8 bytes a value, the rest a
// pattern. What the pattern writes with digits reads back as a number.
TEST(ReadNumber, KeptFuzzFindsReadBack)
{
    const QDir kept(QStringLiteral(VORDEX_TEST_FOLDER "/fuzzdata/numberformat"));
    const QStringList files = kept.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << kept.path().toStdString();
    for (const QString &name : files) {
        QFile file(kept.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 8) << name.toStdString();
        double value;
        std::memcpy(&value, bytes.constData(), sizeof value);
        const QString shown = NumberFormat(QString::fromUtf8(bytes.mid(8)), value);
        bool ok = false;
        ReadNumber(shown, &ok);
        EXPECT_TRUE(ok) << name.toStdString() << ": " << shown.toStdString();
    }
}

