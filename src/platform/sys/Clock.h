#pragma once

#include <QDate>
#include <QDateTime>

namespace rt {

// The computer's clock behind a seam, so that tests can fix "today".
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static QDate today();
    static QDateTime currentDateTime();
    // Installs a clock; nullptr restores the system clock. Not owned.
    static void install(const Clock *clock);
};

// A clock that always shows the same moment.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime moment)
        : m_moment(std::move(moment))
    {
    }
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = std::move(moment); }

private:
    QDateTime m_moment;
};

} // namespace rt
