# Precompiled headers: the Qt and standard headers that nearly every file includes are parsed
# once per kind of target instead of once per file (under -O0 most of a file's compile time).
# Only outside headers go in, never the project's own, so a change to src/ never remakes them,
# and the model's never holds QtWidgets.
#   pinloft_precompile(<target> model|widgets|model_test|widgets_test)
# The first target of a kind makes the header; the later ones of that kind, built with the
# same flags, reuse it. The compiler checks that it fits and otherwise reads the headers as
# usual, so a mismatch costs time, never a wrong build.
option(PINLOFT_PCH "Precompile the common Qt and standard headers" ON)

set(PINLOFT_PCH_model
    <algorithm> <array> <cmath> <functional> <limits> <memory> <optional> <utility> <vector>
    <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont>
    <QHash> <QImage> <QList> <QMutex> <QObject> <QPainter> <QPointer> <QRect> <QRegularExpression>
    <QSize> <QString> <QStringList> <QTextCursor> <QTextDocument> <QtEndian> <QtGlobal>)
set(PINLOFT_PCH_widgets ${PINLOFT_PCH_model}
    <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
    <QLabel> <QLineEdit> <QMouseEvent> <QPushButton> <QRadioButton> <QTimer> <QWidget>)
set(PINLOFT_PCH_model_test ${PINLOFT_PCH_model} <gtest/gtest.h> <QTemporaryDir> <QTest>)
set(PINLOFT_PCH_widgets_test ${PINLOFT_PCH_widgets} <gtest/gtest.h> <QTemporaryDir> <QTest>)

function(pinloft_precompile target kind)
    if(NOT PINLOFT_PCH)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY PINLOFT_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${PINLOFT_PCH_${kind}})
        set_property(GLOBAL PROPERTY PINLOFT_PCH_OWNER_${kind} ${target})
    endif()
endfunction()
