#pragma once

#include <QString>
#include <stdexcept>

// An error from the database or from a check made before SQL is sent (an unknown table or
// column, a condition holding a literal). Carries the driver's own text so the window can show it.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
