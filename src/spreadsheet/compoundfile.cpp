/*
 * Writes and reads OLE2 compound files. CompoundFile lays the file out as header, FAT sectors,
 * DIFAT sectors, the stream's sectors and one directory sector, with sector ids counted from the
 * first sector after the header. CompoundFileStream goes the other way. It gathers the FAT sector
 * ids from the header and the DIFAT chain and builds the FAT. It then reads the directory chain
 * through SectorChains and returns the named stream, either from regular sectors or, below the
 * mini stream cutoff, from the root entry's mini stream. Reads past the end of the buffer come
 * back as EndOfChain or a null result rather than stray bytes.
 */
#include "compoundfile.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr int SectorSize = 512;
// Each FAT or DIFAT sector holds 128 four-byte sector ids.
constexpr int IdsPerSector = SectorSize / 4;
// The header itself lists the first 109 FAT sector ids.
constexpr int HeaderFatIds = 109;
constexpr quint32 DifatSect = 0xFFFFFFFC;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSect = 0xFFFFFFFF;
// The same value as FreeSect; it marks an absent sibling or child in a directory entry.
constexpr quint32 NoStream = 0xFFFFFFFF;

void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

// One 128-byte directory entry.
void putEntry(char *at, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // The name goes in as UTF-16 code units within the 64-byte name field. The terminating zero
    // comes from the zero-filled buffer, so a name must fit in 31 units.
    for (int i = 0; i < name.size(); ++i)
        put16(at + 2 * i, name.at(i).unicode());
    // The length is counted in bytes with the terminator, so "Root Entry" (10 characters) gives
    // 22.
    put16(at + 64, quint16((name.size() + 1) * 2));
    at[66] = char(type);
    at[67] = 1;  // black: a tree of one node
    // No left or right sibling.
    put32(at + 68, NoStream);
    put32(at + 72, NoStream);
    // The child entry, then the first sector and the size of the entry's data.
    put32(at + 76, child);
    put32(at + 116, start);
    put32(at + 120, size);
}

} // namespace

QByteArray CompoundFile(const QString &streamName, const QByteArray &stream)
{
    // The stream is padded to at least 4096 bytes so that its size reaches the mini stream cutoff
    // written in the header and it is read from regular sectors. A 1000-byte stream becomes 4096
    // bytes, or 8 sectors.
    const quint32 streamBytes = quint32(std::max<qsizetype>(stream.size(), 4096));
    const quint32 streamSectors = (streamBytes + SectorSize - 1) / SectorSize;

    // The FAT covers itself and the DIFAT sectors that list it beyond the header's 109.
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    // Repeats until the counts settle, because every FAT or DIFAT sector added is itself a sector
    // the FAT must cover. With 8 stream sectors, the first pass counts 9 sectors and so 1 FAT
    // sector; the second pass counts 10, still 1, and stops.
    for (;;) {
        // The +1 is the directory sector.
        const quint32 total = fatSectors + difatSectors + streamSectors + 1;
        const quint32 fat = (total + IdsPerSector - 1) / IdsPerSector;
        // Each DIFAT sector lists 127 ids, because its last slot links to the next one; the +126
        // rounds the division up.
        const quint32 difat = fat > HeaderFatIds ? (fat - HeaderFatIds + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    // Layout: FAT sectors from id 0, then DIFAT, then the stream, then the directory as the last
    // sector.
    const quint32 firstDifat = fatSectors;
    const quint32 firstStream = fatSectors + difatSectors;
    const quint32 directory = firstStream + streamSectors;

    // Space for the header plus sectors 0 through the directory, all zero-filled.
    QByteArray file((directory + 2) * qsizetype(SectorSize), '\0');
    // Sector id n starts after the header, at byte (n + 1) × 512.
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
    // No mini FAT.
    put32(header + 60, EndOfChain);
    put32(header + 68, difatSectors ? firstDifat : EndOfChain);
    put32(header + 72, difatSectors);
    // Because the FAT sectors are ids 0 onward, header slot i simply holds i.
    for (quint32 i = 0; i < HeaderFatIds; ++i)
        put32(header + 76 + 4 * i, i < fatSectors ? i : FreeSect);

    // DIFAT sectors: 127 FAT sector ids each, then the next DIFAT sector.
    for (quint32 d = 0; d < difatSectors; ++d) {
        char *at = sector(firstDifat + d);
        for (quint32 i = 0; i < IdsPerSector - 1; ++i) {
            // The FAT sector id for slot i of DIFAT sector d; these continue after the header's
            // 109.
            const quint32 fat = HeaderFatIds + d * (IdsPerSector - 1) + i;
            put32(at + 4 * i, fat < fatSectors ? fat : FreeSect);
        }
        // The last four bytes chain to the next DIFAT sector.
        put32(at + SectorSize - 4, d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }

    // The FAT: its own sectors, the DIFAT, the stream's chain, the directory.
    const auto setFat = [&](quint32 id, quint32 next) { put32(sector(id / IdsPerSector) + 4 * (id % IdsPerSector), next); };
    // Marks every entry free first, including entries beyond the file's last sector, before the
    // used ones are set.
    for (quint32 id = 0; id < fatSectors * IdsPerSector; ++id)
        setFat(id, FreeSect);
    for (quint32 id = 0; id < fatSectors; ++id)
        setFat(id, FatSect);
    for (quint32 id = 0; id < difatSectors; ++id)
        setFat(firstDifat + id, DifatSect);
    // The stream's sectors are consecutive, so each one links to the next and the last ends the
    // chain.
    for (quint32 i = 0; i < streamSectors; ++i)
        setFat(firstStream + i, i + 1 < streamSectors ? firstStream + i + 1 : EndOfChain);
    setFat(directory, EndOfChain);

    // Bytes after the stream stay zero as padding.
    std::copy(stream.constBegin(), stream.constEnd(), sector(firstStream));

    char *dir = sector(directory);
    // The root is type 5, with entry 1 as its only child and no mini stream (no start sector, size
    // 0).
    putEntry(dir, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    // The stream entry is type 2 and records the padded size.
    putEntry(dir + 128, streamName, 2, NoStream, firstStream, streamBytes);
    // Entries 2 and 3 of the directory sector stay empty but name no sibling or child.
    for (int i = 2; i < 4; ++i) {  // unused entries
        put32(dir + 128 * i + 68, NoStream);
        put32(dir + 128 * i + 72, NoStream);
        put32(dir + 128 * i + 76, NoStream);
    }
    return file;
}

namespace {

// A read outside the buffer gives EndOfChain, which ends any chain walk and fails any id check
// that depends on it.
quint32 get32(const QByteArray &bytes, qsizetype at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : EndOfChain;
}

// Reads chains of sectors; every walk stops at a chain longer than there are sectors.
class SectorChains
{
public:
    // The data is held by reference, so it must outlive the object. The offset is where sector 0
    // starts: one sector in for regular sectors, 0 inside the mini stream.
    SectorChains(const QByteArray &data, int sectorSize, qsizetype offset, QList<quint32> table)
        : m_data(data), m_sectorSize(sectorSize), m_offset(offset), m_table(std::move(table))
    {
    }

    // The sectors from start on joined, cut to size (-1: the whole chain); null when broken.
    QByteArray read(quint32 start, qint64 size) const
    {
        QByteArray out;
        qsizetype steps = 0;
        // The next id is looked up only after the current id has passed the checks below.
        for (quint32 id = start; id != EndOfChain; id = m_table.at(id)) {
            const qsizetype at = m_offset + qsizetype(id) * m_sectorSize;
            // More steps than table entries can only mean a cycle.
            if (id >= quint32(m_table.size()) || ++steps > m_table.size() || at + m_sectorSize > m_data.size())
                return {};
            // With a size given, the walk stops once enough bytes are gathered, without needing
            // the chain to end there.
            if (size >= 0 && out.size() >= size)
                break;
            out.append(m_data.constData() + at, m_sectorSize);
        }
        if (size >= 0) {
            // A chain too short for the size counts as broken.
            if (out.size() < size)
                return {};
            out.truncate(size);
        }
        // An empty result comes back non-null, so a readable empty stream (size 0, or a chain
        // starting at EndOfChain) is told apart from failure.
        return out.isNull() ? QByteArray("") : out;
    }

private:
    const QByteArray &m_data;
    int m_sectorSize;
    qsizetype m_offset;
    QList<quint32> m_table;
};

} // namespace

QByteArray CompoundFileStream(const QByteArray &file, const QString &streamName)
{
    // A file shorter than the 512-byte header cannot be read.
    if (file.size() < SectorSize || !file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return {};
    // The sector shift is 9 for 512-byte sectors or 12 for 4096-byte ones.
    const quint16 shift = qFromLittleEndian<quint16>(file.constData() + 30);
    if (shift != 9 && shift != 12)
        return {};
    const int sectorSize = 1 << shift;
    const qsizetype sectors = file.size() / sectorSize;  // an upper bound for every count below

    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    QList<quint32> fatSectors;
    // The header's count of FAT sectors.
    const quint32 fatCount = get32(file, 44);
    for (int i = 0; i < HeaderFatIds && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors.append(get32(file, 76 + 4 * i));
    quint32 difat = get32(file, 68);
    // Only ids below the sector count are followed, which excludes EndOfChain and FreeSect. The
    // step count stops a cycle.
    for (qsizetype steps = 0; quint32(fatSectors.size()) < fatCount && difat < quint32(sectors); ++steps) {
        if (steps > sectors)
            return {};
        // As in the writer, sector id n starts one sector in. With 4096-byte sectors, the header
        // fills the whole first sector.
        const qsizetype at = qsizetype(difat + 1) * sectorSize;
        // The last slot is the link to the next DIFAT sector, not a FAT id.
        for (int i = 0; i < sectorSize / 4 - 1 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(get32(file, at + 4 * i));
        difat = get32(file, at + sectorSize - 4);
    }
    if (quint32(fatSectors.size()) < fatCount || fatCount > quint32(sectors))
        return {};
    QList<quint32> fat;
    for (const quint32 id : std::as_const(fatSectors)) {
        const qsizetype at = qsizetype(id + 1) * sectorSize;
        if (id >= quint32(sectors) || at + sectorSize > file.size())
            return {};
        for (int i = 0; i < sectorSize / 4; ++i)
            fat.append(get32(file, at + 4 * i));
    }
    // Regular sectors start after one sector of header.
    const SectorChains regular(file, sectorSize, sectorSize, fat);

    // The whole directory chain. A broken chain gives null, so no entry is found and the result is
    // null.
    const QByteArray directory = regular.read(get32(file, 48), -1);
    QByteArray root;
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        const quint8 type = quint8(directory.at(at + 66));
        // The length includes the terminator and is capped at the 64-byte name field. max() below
        // keeps a zero length from going negative.
        const int nameBytes = std::min<int>(qFromLittleEndian<quint16>(directory.constData() + at + 64), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                                std::max(nameBytes / 2 - 1, 0));
        const quint32 start = get32(directory, at + 116);
        const quint32 size = get32(directory, at + 120);
        // The root entry holds the mini stream. It has to come before the stream's entry;
        // otherwise root is still null and any mini sector read fails.
        if (type == 5) {
            root = regular.read(start, size);
        } else if (type == 2 && name.compare(streamName, Qt::CaseInsensitive) == 0) {
            // The first entry whose name matches is returned. Sizes at or above the header's
            // cutoff live in regular sectors.
            if (size >= get32(file, 56))
                return regular.read(start, size);
            // Small streams live in 64-byte sectors of the root's mini stream.
            QList<quint32> miniFat;
            // The mini FAT's chain starts at the sector named in the header at offset 60.
            const QByteArray miniFatBytes = regular.read(get32(file, 60), -1);
            for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4)
                miniFat.append(get32(miniFatBytes, i));
            // Mini sectors are numbered from 0 inside the root's data.
            return SectorChains(root, 64, 0, miniFat).read(start, size);
        }
    }
    return {};
}
