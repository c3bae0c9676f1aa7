#pragma once
// The named pictures of the pane buttons, the preferences toolbar and the check-box cells of
// table files, drawn for this program and kept in its resources. Each is loaded on first use
// and then shared: every caller gets the same image, to use read-only. User-interface thread
// only.
#include <QImage>
#include <QString>
#include <QStringList>

namespace pinloft {

// The picture of that name, or a null image when there is none (the next call looks again).
QImage gBundleImage(const QString &name);

// Every name the program uses.
QStringList gBundleImageNames();

// Every picture the program uses, as X(name).
#define PINLOFT_BUNDLE_IMAGES(X) \
    X(check0) \
    X(check1) \
    X(grid) \
    X(list) \
    X(wrench) \
    X(reload) \
    X(notebook14) \
    X(documents14) \
    X(general) \
    X(wininfo) \
    X(document1) \
    X(binder) \
    X(advanced) \
    X(user) \
    X(general2L) \
    X(wininfo2L) \
    X(doc2L) \
    X(binder2L) \
    X(advanced2L) \
    X(userR2L)

// One accessor per picture, as the program's other parts name them: _x_grid::grid().
#define PINLOFT_BUNDLE_IMAGE_ACCESSOR(name) \
    namespace _x_##name { \
    inline QImage name() { return gBundleImage(QStringLiteral(#name)); } \
    }
PINLOFT_BUNDLE_IMAGES(PINLOFT_BUNDLE_IMAGE_ACCESSOR)
#undef PINLOFT_BUNDLE_IMAGE_ACCESSOR

} // namespace pinloft
