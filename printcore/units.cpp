/*
 * Scales by way of 64-bit products and holds results in the int range less its lowest value, so
 * that a result can be negated.
 */
#include "printcore/units.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

int HeldInRange(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()));
}

// Adds half the divisor away from zero before the truncating division: 7/2 becomes 8/2 = 4, and
// -7/2 gives -4. Callers must rule out a zero divisor.
long long RoundedQuotient(long long p, long long c) {
    const long long half = (c > 0 ? c : -c) / 2;
    return (p + (p >= 0 ? half : -half)) / c;
}

}  // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    return HeldInRange(RoundedQuotient(static_cast<long long>(a) * b, c));
}

int HeldDeviceUnits(long long v) { return static_cast<int>(std::clamp(v, -kDeviceUnitsHeld, kDeviceUnitsHeld)); }

int DeviceToTwips(long long deviceUnits, int dpi, TwipsRounding rounding) {
    if (rounding == TwipsRounding::TowardZero) return HeldInRange(deviceUnits * 1440 / std::max(1, dpi));
    if (dpi == 0) return -1;
    return HeldInRange(RoundedQuotient(deviceUnits * 1440, dpi));
}

}  // namespace qv
