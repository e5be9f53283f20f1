#pragma once

#include "core/gridsettings.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// What every fuzz target shares: the application object Qt's file, text and SQL classes
// expect, a scratch folder, and a seeded shop database for the readers that look data up.

// Creates the application object once; every target's LLVMFuzzerInitialize does (fuzzkit.cpp
// defines it for all), and fuzz-seeds calls it from main.
void FuzzInit(int *argc, char ***argv);

// The input as bytes (a deep copy: the fuzzer owns its buffer).
QByteArray FuzzBytes(const uint8_t *data, size_t size);

// Writes the input to a file of that name in the scratch folder, replacing the last one, and
// returns its path. The readers under test take paths, as they do in the program.
QString FuzzFile(const QByteArray &bytes, const QString &name);

// A migrated SQLite shop, logged in as the administrator, with its parameters loaded. Made on
// first use and kept: the readers under test only read it.
struct FuzzShop
{
    std::unique_ptr<TestDataFolder> folder;
    SystemParameters params;
    QList<TCols> billColumns;  // of the sale bill's line grid
    Database &db() { return folder->db(); }
};
FuzzShop &Shop();

// Opens a spreadsheet file as the import does and reads every sheet; the outcome (cells or a
// refusal) is dropped: what counts is that nothing crashes, hangs or grows without bound.
void ReadEverySheet(const QString &path);

// A zip package from "name\ncontent" parts joined by "\n@@@\n", so that the fuzzer changes
// the XML inside a workbook without breaking the package's checksums.
QByteArray ZipOfParts(const QByteArray &parts);
// The other way round, for seeds: every part of a zip package; null when it is none.
QByteArray PartsOfZip(const QString &path);
