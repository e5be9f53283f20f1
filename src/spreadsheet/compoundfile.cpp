#include "compoundfile.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr int SectorSize = 512;
constexpr int IdsPerSector = SectorSize / 4;
constexpr int HeaderFatIds = 109;
constexpr quint32 DifatSect = 0xFFFFFFFC;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

// One 128-byte directory entry.
void putEntry(char *at, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    for (int i = 0; i < name.size(); ++i)
        put16(at + 2 * i, name.at(i).unicode());
    put16(at + 64, quint16((name.size() + 1) * 2));
    at[66] = char(type);
    at[67] = 1;  // black: a tree of one node
    put32(at + 68, NoStream);
    put32(at + 72, NoStream);
    put32(at + 76, child);
    put32(at + 116, start);
    put32(at + 120, size);
}

} // namespace

QByteArray CompoundFile(const QString &streamName, const QByteArray &stream)
{
    const quint32 streamBytes = quint32(std::max<qsizetype>(stream.size(), 4096));
    const quint32 streamSectors = (streamBytes + SectorSize - 1) / SectorSize;

    // The FAT covers itself and the DIFAT sectors that list it beyond the header's 109.
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    for (;;) {
        const quint32 total = fatSectors + difatSectors + streamSectors + 1;
        const quint32 fat = (total + IdsPerSector - 1) / IdsPerSector;
        const quint32 difat = fat > HeaderFatIds ? (fat - HeaderFatIds + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 firstDifat = fatSectors;
    const quint32 firstStream = fatSectors + difatSectors;
    const quint32 directory = firstStream + streamSectors;

    QByteArray file((directory + 2) * qsizetype(SectorSize), '\0');
    const auto sector = [&](quint32 id) { return file.data() + (id + 1) * qsizetype(SectorSize); };

    char *header = file.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, header);
    put16(header + 24, 0x003E);  // minor version
    put16(header + 26, 0x0003);  // major version 3: 512-byte sectors
    put16(header + 28, 0xFFFE);  // little-endian
    put16(header + 30, 9);       // sector size 2^9
    put16(header + 32, 6);       // mini sector size 2^6
    put32(header + 44, fatSectors);
    put32(header + 48, directory);
    put32(header + 56, 4096);    // mini stream cutoff
    put32(header + 60, EndOfChain);
    put32(header + 68, difatSectors ? firstDifat : EndOfChain);
    put32(header + 72, difatSectors);
    for (quint32 i = 0; i < HeaderFatIds; ++i)
        put32(header + 76 + 4 * i, i < fatSectors ? i : FreeSect);

    // DIFAT sectors: 127 FAT sector ids each, then the next DIFAT sector.
    for (quint32 d = 0; d < difatSectors; ++d) {
        char *at = sector(firstDifat + d);
        for (quint32 i = 0; i < IdsPerSector - 1; ++i) {
            const quint32 fat = HeaderFatIds + d * (IdsPerSector - 1) + i;
            put32(at + 4 * i, fat < fatSectors ? fat : FreeSect);
        }
        put32(at + SectorSize - 4, d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }

    // The FAT: its own sectors, the DIFAT, the stream's chain, the directory.
    const auto setFat = [&](quint32 id, quint32 next) { put32(sector(id / IdsPerSector) + 4 * (id % IdsPerSector), next); };
    for (quint32 id = 0; id < fatSectors * IdsPerSector; ++id)
        setFat(id, FreeSect);
    for (quint32 id = 0; id < fatSectors; ++id)
        setFat(id, FatSect);
    for (quint32 id = 0; id < difatSectors; ++id)
        setFat(firstDifat + id, DifatSect);
    for (quint32 i = 0; i < streamSectors; ++i)
        setFat(firstStream + i, i + 1 < streamSectors ? firstStream + i + 1 : EndOfChain);
    setFat(directory, EndOfChain);

    std::copy(stream.constBegin(), stream.constEnd(), sector(firstStream));

    char *dir = sector(directory);
    putEntry(dir, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    putEntry(dir + 128, streamName, 2, NoStream, firstStream, streamBytes);
    for (int i = 2; i < 4; ++i) {  // unused entries
        put32(dir + 128 * i + 68, NoStream);
        put32(dir + 128 * i + 72, NoStream);
        put32(dir + 128 * i + 76, NoStream);
    }
    return file;
}
