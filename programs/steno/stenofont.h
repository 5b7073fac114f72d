// The fixed-pitch face the notes viewer's windows show steno in.
#pragma once

#include <QFont>

namespace steno {

inline QFont CourierNew(int pixels) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixels);
    return f;
}

}  // namespace steno
