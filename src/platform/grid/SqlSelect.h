#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// A SELECT whose values are named placeholders (":daTradeTime"), turned into
// positional "?" placeholders with the names in order. Text in quotes is left
// alone, so a ':' inside a literal is no placeholder.
class SqlSelect
{
public:
    static SqlSelect parse(const QString &text);

    bool isValid() const { return m_valid; }
    const QString &positional() const { return m_positional; }
    const QStringList &names() const { return m_names; }

private:
    QString m_positional;
    QStringList m_names;
    bool m_valid = false;
};

} // namespace rt
