/*
 * Works out, from the arguments and the environment alone, whether a start should only print a
 * text and whether a window could open. The functions keep no state and need no application
 * object, so they can run before one exists. Display checks look for signs of a display and never
 * connect to one.
 */
#include "app/commandline.h"

#include <QFileInfo>

namespace pinloft {

namespace {

// The value after an option of Qt's ("-platform xcb"); Qt takes "--platform" alike.
std::optional<QString> qtOption(const QStringList &arguments, const QString &name)
{
    // Starts after the program's name and stops one short of the end, so a last option without a
    // value counts as absent. The first match wins.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == u'-' + name || arguments[i] == QStringLiteral("--") + name)
            return arguments[i + 1];
    return std::nullopt;
}

bool x11Reachable(const QStringList &arguments, const QProcessEnvironment &environment)
{
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty() || qtOption(arguments, QStringLiteral("display"));
}

bool waylandReachable(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return true;
    // The client library's own default when no display is named.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // The socket's file only has to exist; whether anything answers on it is not tested.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"));
}

} // namespace

std::optional<QString> commandLineAnswer(const QStringList &arguments)
{
    // Options match whole and at any position, and help wins when both are given.
    const QStringList options = arguments.mid(1);
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")))
        return QStringLiteral("使い方: pinloft [ファイル...]\n"
                              "Pinloft を起動し、指定された書類（.pnlds、.pnld、.pnl）とバインダのフォルダを"
                              "タブで開きます。\n"
                              "ファイルを指定しないときは、環境設定で選んだ起動時の動作を行います。\n"
                              "\n"
                              "  -h, --help     この説明を表示して終了します\n"
                              "      --version  バージョンを表示して終了します\n"
                              "\n"
                              "Qt のオプション（-platform、-style など）も使えます。詳しくは man pinloft を"
                              "ご覧ください。\n");
    if (options.contains(QStringLiteral("--version")))
        return QStringLiteral("Pinloft バージョン %1\n").arg(QStringLiteral(PINLOFT_VERSION));
    return std::nullopt;
}

bool graphicalSessionReachable(const QStringList &arguments, const QProcessEnvironment &environment)
{
    // The argument outranks the environment variable, even when its value is empty.
    const QString chosen = qtOption(arguments, QStringLiteral("platform"))
                               .value_or(environment.value(QStringLiteral("QT_QPA_PLATFORM")));
    // With DISPLAY set and no sign of Wayland, "wayland;xcb" fails on its first entry and passes
    // on its second. A lone ";" leaves no entries and counts as no choice.
    const QStringList platforms = chosen.split(u';', Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        return x11Reachable(arguments, environment) || waylandReachable(environment);
    // Qt tries the platforms of a list in turn.
    for (const QString &entry : platforms) {
        const QString name = entry.section(u':', 0, 0).trimmed(); // "xcb:option=value"
        if (name == u"xcb") {
            if (x11Reachable(arguments, environment))
                return true;
        } else if (name.startsWith(QStringLiteral("wayland"))) {
            if (waylandReachable(environment))
                return true;
        } else {
            return true;
        }
    }
    // Reached only when each entry was xcb or Wayland and none had a display.
    return false;
}

QString noGraphicalSessionMessage()
{
    return QStringLiteral("Pinloft を起動できません: ウィンドウを開くグラフィカルセッション（X11 または Wayland）が"
                          "見つかりません。\n"
                          "デスクトップのセッションの中で起動してください（環境変数 DISPLAY か WAYLAND_DISPLAY が"
                          "必要です）。\n");
}

} // namespace pinloft
