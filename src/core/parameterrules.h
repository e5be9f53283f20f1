#pragma once

#include <QString>
#include <QStringList>

class SystemParameters;

// What each system parameter may hold. Whoever writes a parameter (the settings dialog,
// `vordex-cli param set`) asks here first, so a value that would break later work (a price
// pattern "x", a tax rate "abc") never reaches the table.
class ParameterRules
{
public:
    // The number patterns offered for "数量精度", "单价精度", "金额精度" and "重量精度".
    static const QStringList &precisionPatterns();

    // Empty when value (trimmed) is allowed for the parameter; otherwise the refusal, naming
    // the parameter and what it allows. current supplies the other parameters a rule depends
    // on (the serial digits that bound "起始单号" and the other way round). Unknown
    // parameters are refused.
    static QString refusal(const QString &name, const QString &value, const SystemParameters &current);
};
