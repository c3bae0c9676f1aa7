// Test entry point: every test process gets a private home and configuration folder, so
// nothing a test writes touches the user's files or another test's, and runs headless. The
// application object is the least the tested layer needs (see tests/CMakeLists.txt).
#if defined(PINLOFT_TEST_APP_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(PINLOFT_TEST_APP_CORE)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Leaks that the leak checker of the sanitizer build reports in libraries rather than in this
// program: Qt keeps the fontconfig patterns of its font fallback for the whole run. fontconfig
// is built without frame pointers, so the quick stack walk often ends inside it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QFontEngineMultiFontConfig\nleak:libfontconfig.so\n";
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray path = QFile::encodeName(home.path());
    setenv("HOME", path.constData(), 1);
    const auto setUnder = [&path](const char *name, const char *sub) {
        setenv(name, QByteArray(path + sub).constData(), 1);
    };
    setUnder("XDG_CONFIG_HOME", "/.config");
    setUnder("XDG_DATA_HOME", "/.local/share");
    setUnder("XDG_CACHE_HOME", "/.cache");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // CTest runs a program in shards; a test that starts this program again for a test it
    // names (to kill it, say) must get that test, whatever shard the parent runs in.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) {
            unsetenv("GTEST_TOTAL_SHARDS");
            unsetenv("GTEST_SHARD_INDEX");
        }
    }

    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
