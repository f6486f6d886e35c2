# Parsing Qt's headers takes most of the time of compiling one of our units,
# so each library parses the Qt headers its units use once, into a
# precompiled header, and every unit of it starts from there. The test
# programs of one folder share one (see tests/CMakeLists.txt).
# A unit must still include what it uses: -DQUORVEX_PCH=OFF builds without
# them, which is how to check.
option(QUORVEX_PCH "Precompile the Qt headers of each library and of the tests" ON)

# What the rule libraries may use: Qt Core and Gui, no widget.
set(QV_PCH_CORE
  <algorithm> <functional> <memory> <vector>
  <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QMap>
  <QObject> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>)
# What the windows use besides.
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
