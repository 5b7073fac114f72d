// main() of the Qt widget tests: Qt's offscreen platform and a private runtime
// directory are set before the QApplication is built (test discovery runs the binary
// without CTest's environment), then GoogleTest runs with the application alive.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string runtime = (std::filesystem::temp_directory_path() / "qvqt-XXXXXX").string();
    bool privateRuntime = mkdtemp(runtime.data()) != nullptr;
    if (privateRuntime) {
        chmod(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (privateRuntime) {
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }
    return result;
}
