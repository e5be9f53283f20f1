// The check a backup file (.vordex) passes before a restore replaces any data.
#include "fuzzkit.h"
#include "admin/databackup.h"
#include "core/databaseerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        DataBackup::checkBackupFile(FuzzFile(FuzzBytes(data, size), QStringLiteral("fuzz.vordex")));
    } catch (const DatabaseError &) {
        // a refusal with its message is the sound outcome
    }
    return 0;
}
