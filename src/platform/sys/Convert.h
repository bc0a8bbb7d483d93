#pragma once

#include "platform/sys/Decimal.h"

#include <QDate>
#include <QString>

namespace rt {

// The runtime's conversions: a text that is no number gives 0, a text or a
// year/month/day that is no date gives 1900-01-01, a null input gives no date.
// Numbers are read by NumberText: none of these throws or runs long. Integer
// keeps the sign of a number too large for it and saturates; Dec and Double
// give 0 for one the parser refuses (more than 15 significant digits, or
// beyond about 1e307 either way).
long Integer(const QString &text);
Decimal Dec(const QString &text);
double Double(const QString &text);
QDate Date(const QString &text);
QDate Date(int year, int month, int day);
QDate invalidDate(); // 1900-01-01
// The system's short date (2024/3/5) and time (9:30:00). Every text on screen is
// Chinese, so they read the Chinese way whatever locale the session runs in.
QString shortDate(const QDate &date);
QString shortTime(const QTime &time);
// A date as text without a format: the system's short date.
QString String(const QDate &date);
QString String(const QDateTime &dateTime);
// Drops leading and trailing blanks (spaces, tabs and line breaks).
QString Trim(const QString &text);

} // namespace rt
