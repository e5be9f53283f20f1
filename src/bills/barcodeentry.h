#pragma once

#include <QString>

class Database;
class SystemParameters;

// The barcode field of the bill editor: which product a scanned or typed code adds.
class BarcodeEntry
{
public:
    BarcodeEntry(Database &db, const SystemParameters &params);

    // "启用条码功能" is "1": the field is shown and works.
    bool enabled() const;

    enum class Moment {
        Typing,   // every change of the text: codes at least the minimum length long
        Leaving,  // the field loses the focus: codes up to the minimum length
    };
    // Whether the code is looked up at that moment (the caller tests the permission first).
    bool looksUp(const QString &code, Moment moment) const;
    // The product the code adds, 0 for none. While typing the first product with the code
    // counts; on leaving only a code that exactly one product has.
    qint64 product(const QString &code, Moment moment) const;

private:
    int minimumLength() const;

    Database &m_db;
    const SystemParameters &m_params;
};
