#pragma once

#include <QString>

// A number as a spreadsheet cell shows it in the "General" format: up to 15 significant
// digits, no exponent, no trailing zeros ("3", "1234.5", "0.3" for 0.1 + 0.2).
QString NumberText(double value);
