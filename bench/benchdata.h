#pragma once

#include <QString>

class Database;
class SystemParameters;

// The folder of the generated benchmark data: VORDEX_BENCH_HOME, or /tmp/vordex-bench; with a
// trailing "/". bench/gen fills it from the shell.
QString BenchDataFolder();

// The generated shop's database (20,000 products, 2,000 customers, 200,000 bills with about
// 1,000,000 lines), opened once per program with the administrator logged in. When the folder
// holds no bills yet it is generated first, which takes about half a minute.
Database &BenchDatabase();

// The shop's system parameters, loaded once; benchmarks may change them in memory.
SystemParameters &BenchParameters();
