#pragma once

#include <QValidator>

namespace rt {

// Lets a date edit mask ("yyyy/mm/dd") be left only empty or with a real date,
// so a half-typed or impossible day (2023/02/30) never enters a row.
class MaskedDateValidator : public QValidator
{
    Q_OBJECT

public:
    MaskedDateValidator(const QString &mask, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    QString m_mask;
};

} // namespace rt
