#pragma once

#include <QDate>
#include <functional>

class Database;

// How much a generated shop holds. Bills carry five lines on average.
struct BenchDataSize
{
    int products = 20000;   // at least 1
    int customers = 2000;   // at least 1
    int bills = 200000;
    quint32 seed = 20261212;
    QDate lastDate = QDate(2026, 12, 12);  // the bills cover the three years up to this day
};

// Fills a migrated database that holds no bills yet with a made-up but plausible shop, for
// benchmarks: product classes and products, customer classes and customers, salespeople and
// drivers, bill makers, and delivery notes in every status with their lines. Everything is
// written in one transaction; the same size and seed give the same rows.
class BenchDataGenerator
{
public:
    explicit BenchDataGenerator(Database &db);

    // Returns the number of bill lines written. Throws DatabaseError, also when the database
    // already holds bills (nothing is written then). progress gets 0 … 100.
    qint64 generate(const BenchDataSize &size, const std::function<void(int percent)> &progress = {});

private:
    Database &m_db;
};
