# Parsing Qt's headers takes most of the time of compiling one of our units,
# so the Qt headers the units use are parsed once, into a precompiled header,
# and every unit starts from there: one of Qt Core's and Gui's for all that
# ships (see CMakeLists.txt), and one with the widgets' too for all tests
# (see tests/CMakeLists.txt).
# A header precompiled under other definitions than a unit's is not used
# (-Winvalid-pch says so), so only targets compiled alike share one.
# A unit must still include what it uses: -DQUORVEX_PCH=OFF builds without
# them, which is how to check.
option(QUORVEX_PCH "Precompile the Qt headers of each library and of the tests" ON)

# What the rule libraries may use: Qt Core and Gui, no widget.
set(QV_PCH_CORE
  <algorithm> <functional> <memory> <vector>
  <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QMap>
  <QObject> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>)
# What the windows' tests use besides.
set(QV_PCH_WIDGETS ${QV_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMenuBar>
  <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton>
  <QSplitter> <QStatusBar> <QTabWidget> <QTimer> <QToolBar> <QToolButton>
  <QTreeWidget> <QVBoxLayout> <QWidget>)

# quorvex_precompile(<target> CORE|WIDGETS [<header>...])
function(quorvex_precompile target kind)
  if(QUORVEX_PCH)
    target_precompile_headers(${target} PRIVATE ${QV_PCH_${kind}} ${ARGN})
  endif()
endfunction()

# quorvex_precompile_like(<target> <other>): <target> uses <other>'s header.
function(quorvex_precompile_like target other)
  if(QUORVEX_PCH)
    target_precompile_headers(${target} REUSE_FROM ${other})
  endif()
endfunction()
