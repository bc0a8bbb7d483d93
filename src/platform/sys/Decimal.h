#pragma once

#include <QString>

#include <boost/multiprecision/cpp_dec_float.hpp>

namespace rt {

// Base-10 arithmetic, so that money sums come out as a person would write them.
using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<30>>;

// Shortest plain decimal text ("10040", "0.003"), no exponent.
QString decimalToString(const Decimal &value);

} // namespace rt
