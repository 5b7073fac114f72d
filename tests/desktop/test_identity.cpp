// The programs' identity on the desktop: each has its own icon (drawn from the built-in
// picture, so without an installed theme), and the names a dock matches its windows by.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "desktop/identity.h"

namespace {

using qv::Program;

QImage Drawn(const QIcon& icon) { return icon.pixmap(48, 48).toImage(); }

TEST(DesktopIdentity, EveryProgramHasItsOwnIcon) {
    const Program programs[] = {Program::Velmar, Program::Tessalin, Program::Steno};
    for (Program p : programs) {
        QImage image = Drawn(qv::ProgramIcon(p));
        ASSERT_FALSE(image.isNull()) << qv::ProgramName(p).toStdString() << ": the icon is not drawn";
        // Not an empty picture: some pixel is opaque.
        bool opaque = false;
        for (int y = 0; y < image.height() && !opaque; ++y)
            for (int x = 0; x < image.width() && !opaque; ++x) opaque = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(opaque) << qv::ProgramName(p).toStdString();
    }
    EXPECT_NE(Drawn(qv::ProgramIcon(Program::Velmar)), Drawn(qv::ProgramIcon(Program::Tessalin)));
    EXPECT_NE(Drawn(qv::ProgramIcon(Program::Velmar)), Drawn(qv::ProgramIcon(Program::Steno)));
    EXPECT_NE(Drawn(qv::ProgramIcon(Program::Tessalin)), Drawn(qv::ProgramIcon(Program::Steno)));
}

TEST(DesktopIdentity, NamesMatchTheDesktopEntries) {
    QString savedName = QApplication::applicationName();
    qv::SetDesktopIdentity(Program::Tessalin);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("tessalin")) << "the X window class";
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("quorvanta-tessalin"));
    EXPECT_EQ(Drawn(QApplication::windowIcon()), Drawn(qv::ProgramIcon(Program::Tessalin)));
    QApplication::setApplicationName(savedName);
}

}  // namespace
