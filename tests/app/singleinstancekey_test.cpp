// The single program is one per user and desktop: starts on other displays or in other login
// sessions find other sockets, and run programs of their own.
#include "app/singleinstance.h"

#include <gtest/gtest.h>


using namespace pinloft;

namespace {

struct Env {
    const char *wayland; // nullptr: unset
    const char *x11;
    const char *session;
};

QString serverNameIn(const Env &env)
{
    const auto set = [](const char *name, const char *value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    set("WAYLAND_DISPLAY", env.wayland);
    set("DISPLAY", env.x11);
    set("XDG_SESSION_ID", env.session);
    return SingleInstance::defaultServerName();
}

TEST(SingleInstanceKey, OneProgramPerUserAndDisplay)
{
    const QByteArray saved[] = {qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("XDG_SESSION_ID"),
                                qgetenv("XDG_RUNTIME_DIR")};
    // Without a runtime folder every display shares the one private folder in /tmp.
    qunsetenv("XDG_RUNTIME_DIR");
    struct Case {
        Env a, b;
        bool same;
    } cases[] = {
        {{nullptr, ":1", nullptr}, {nullptr, ":2", nullptr}, false},
        {{nullptr, ":1", nullptr}, {nullptr, ":1.0", nullptr}, true},
        {{nullptr, ":1", nullptr}, {nullptr, ":1", nullptr}, true},
        {{nullptr, "localhost:10.0", nullptr}, {nullptr, ":10", nullptr}, false},
        {{"wayland-0", ":1", nullptr}, {"wayland-1", ":1", nullptr}, false},
        {{"wayland-0", ":1", nullptr}, {"wayland-0", ":0", nullptr}, true},
        {{nullptr, ":1", "3"}, {nullptr, ":1", "4"}, false},
        {{nullptr, nullptr, nullptr}, {nullptr, ":1", nullptr}, false},
        {{"/run/user/1000/a very long wayland socket name that goes on and on", nullptr, "7"},
         {"/run/user/1000/a very long wayland socket name that goes on and on", nullptr, "8"}, false},
    };
    for (const Case &c : cases) {
        const QString a = serverNameIn(c.a), b = serverNameIn(c.b);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(a == b, c.same) << a.toStdString() << " / " << b.toStdString();
        // A Unix-domain socket's path must fit its 108 bytes.
        EXPECT_LT(a.toLocal8Bit().size(), 100);
        EXPECT_FALSE(SingleInstance::displayKey().contains(u'/'));
    }
    const char *names[] = {"WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_ID", "XDG_RUNTIME_DIR"};
    for (int i = 0; i < 4; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

} // namespace
