#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

class ReportTemplate;

// How far each printer puts its print off the place asked for, corrected on every paper print
// of that printer: per printer name in setting.ini, section PRINTEROFFSET, as "x,y" in mm with
// one decimal (positive x to the right, positive y down).
class PrinterOffsets
{
public:
    static constexpr double kLimit = 50;  // mm either way; more is a wrong number, not a printer

    explicit PrinterOffsets(const QString &appFolder) : m_appFolder(appFolder) {}

    // (0, 0) for a printer without an entry or with an unreadable one.
    QPointF offset(const QString &printer) const;
    // Rounds to 0.1 mm; false when the file cannot be written or the values are out of range.
    bool setOffset(const QString &printer, const QPointF &mm);
    // The printers that have an entry.
    QStringList printers() const;

    // One page for finding the numbers: a cross and two rulers at known places of an A4 sheet,
    // printed with the offset in force; where they land on paper gives the correction.
    // printer and offset name what it was printed with.
    static ReportTemplate calibrationPage(const QString &printer, const QPointF &offset);

private:
    QString m_appFolder;
};
