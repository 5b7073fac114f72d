// Device units and twips (1/1440 inch) as both print engines convert between them.
#pragma once

namespace qv {

// a × b / c to the nearest integer, halves away from zero, as the platform's MulDiv
// rounds it; a zero divisor gives -1, a result beyond the int range is held at its edge.
int MulDiv(int a, int b, int c);

// A device position or size computed in 64 bits from dot-command arguments and page
// measures, held within +/-kDeviceUnitsHeld so that adding a few of them to a page
// position still fits an int.
constexpr long long kDeviceUnitsHeld = 1LL << 28;
int HeldDeviceUnits(long long v);

enum class TwipsRounding { Nearest, TowardZero };

// Device units at `dpi` as twips. Nearest follows MulDiv (a zero dpi gives -1);
// TowardZero truncates and takes a zero or negative dpi as 1.
int DeviceToTwips(long long deviceUnits, int dpi, TwipsRounding rounding);

}  // namespace qv
