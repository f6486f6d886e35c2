#include "ui/SplashDialog.h"

#include "platform/widgets/Dialogs.h"
#include "ui/SplashPicture.h"
#include "platform/system/FontFamilies.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

QPixmap SplashPicture()
{
    const QImage drawn = PredrawnSplashPicture();
    return QPixmap::fromImage(drawn.isNull() ? DrawSplashPicture() : drawn);
}

TSplashDialogBox::TSplashDialogBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SplashDialogBox"));
    setWindowTitle(qv::applicationTitle());
    setModal(false);
    // The box only informs: it never takes the focus from the window behind.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFont(qv::NamedFont(QStringLiteral("Verdana")));
    setFixedSize(371, 106);

    TheImage = new QLabel(this);
    TheImage->setObjectName(QStringLiteral("TheImage"));
    TheImage->setGeometry(8, 1, 97, 104);
    TheImage->setAlignment(Qt::AlignCenter);
    TheImage->setAttribute(Qt::WA_TranslucentBackground);
    TheImage->setPixmap(SplashPicture());

    SplashLabel = new QLabel(QStringLiteral("A virtue patience is ......"), this);
    SplashLabel->setObjectName(QStringLiteral("SplashLabel"));
    QFont font = qv::NamedFont(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPixelSize(24);
    // Where the serif face installed is wider than the one the box was
    // measured for, the text is set smaller so that it stays whole inside it.
    // The widths grow with the size, so the size is first estimated from
    // the width at 24 pixels and then settled in single steps: each size
    // measured loads a font of its own, which costs a start dearly.
    const int room = width() - 118 - 6;
    const QString text = SplashLabel->text();
    auto fits = [&](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).horizontalAdvance(text) <= room;
    };
    const int widest = QFontMetrics(font).horizontalAdvance(text);
    int size = 24;
    if (widest > room) {
        size = std::clamp(24 * room / std::max(1, widest), 12, 23);
        while (size > 12 && !fits(size))
            --size;
        while (size < 23 && fits(size + 1))
            ++size;
    }
    font.setPixelSize(size);
    SplashLabel->setFont(font);
    SplashLabel->move(118, 41);
    SplashLabel->adjustSize();
}

void TSplashDialogBox::ShowPleaseWait()
{
    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    repaint();
    // One round of painting so the box is on the screen before the caller
    // blocks; no input is taken meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {
constexpr qint64 kLongestMapWaitMs = 500;
} // namespace

void TSplashDialogBox::ShowWaitingFor(const QString& what)
{
    // The motto moves up to make room for the reason beneath it.
    if (!WaitReasonLabel) {
        WaitReasonLabel = new QLabel(this);
        WaitReasonLabel->setObjectName(QStringLiteral("WaitReasonLabel"));
        WaitReasonLabel->setWordWrap(true);
        WaitReasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font = qv::NamedFont(QStringLiteral("Verdana"));
        font.setPixelSize(11);
        WaitReasonLabel->setFont(font);
        WaitReasonLabel->setGeometry(118, 40, width() - 118 - 8, height() - 40 - 4);
    }
    SplashLabel->move(118, 8);
    WaitReasonLabel->setText(what);
    WaitReasonLabel->show();
    ShowPleaseWait();
    // The wait blocks for seconds: the box must be on the screen before it
    // starts, and a window system maps a new window only some moments after
    // it is shown. A short while is given for that, then it is painted.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kLongestMapWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashDialogBox::HidePleaseWait()
{
    hide();
}

#include "moc_SplashDialog.cpp"
