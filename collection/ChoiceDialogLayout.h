#pragma once
// The common frame of the small choice dialogs (booster set, export kind):
// a heading, the choices beside a picture with two caption lines, and the
// confirm and "Nevermind" buttons at the bottom right.
#include "collection/DialogPictures.h"

#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace choicedialog {

struct Artwork {
    QString objectName;      // the picture label's name
    dialogpictures::Scene scene;
    QSize size;
    QString caption;         // first line under the picture
    QString credit;          // second line, in italics
};

struct Buttons {
    QPushButton* execute = nullptr;   // "ExecuteButton", the default button
    QPushButton* close = nullptr;     // "CloseButton"
};

// Lays the dialog out and creates its two buttons; the caller connects them.
Buttons LayOut(QDialog* dialog, QLabel* heading, QWidget* choices, int choicesStretch,
               const Artwork& artwork, const QString& executeCaption);

} // namespace choicedialog
