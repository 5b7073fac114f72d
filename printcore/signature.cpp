/*
 * Converts each axis of a signature box to twips by its own dpi, widening position and margin to
 * 64 bits before they are added so the sum cannot overflow an int.
 */
#include "printcore/signature.h"

#include <algorithm>
#include <limits>

namespace qv {

SignatureLineBox PlaceSignature(const SignatureLineRequest& r) {
    SignatureLineBox box;
    box.x = DeviceToTwips(static_cast<long long>(r.x) + r.marginX, r.dpiX, r.rounding);
    box.y = DeviceToTwips(static_cast<long long>(r.y) + r.marginY, r.dpiY, r.rounding);
    // A width in device units wins over one in tenths of an inch; a tenth is 144 twips, so 25
    // tenths give 3600.
    if (r.width)
        box.width = DeviceToTwips(*r.width, r.dpiX, r.rounding);
    else if (r.widthTenthsOfInch)
        box.width = static_cast<int>(std::clamp<long long>(static_cast<long long>(*r.widthTenthsOfInch) * 144,
                                                           std::numeric_limits<int>::min() + 1,
                                                           std::numeric_limits<int>::max()));
    if (r.height) box.height = DeviceToTwips(*r.height, r.dpiY, r.rounding);
    return box;
}

}  // namespace qv
