#include "platform/markup/TWebBrowser.h"

#include "platform/markup/BoundedHtml.h"
#include "platform/files/Resources.h"

#include <QImage>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace {
// The program's own name in its documents' links.
const QString kOwnProgram = QStringLiteral("quorvex.exe");
} // namespace

TWebBrowser::TWebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
}

bool TWebBrowser::ResolveResourceLink(const QUrl& url, QString* type, QString* name)
{
    if (url.scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0
        || url.host().compare(kOwnProgram, Qt::CaseInsensitive) != 0)
        return false;
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    if (type)
        *type = parts[0].toUpper();
    if (name)
        *name = parts[1];
    return true;
}

QVariant TWebBrowser::loadResource(int type, const QUrl& name)
{
    QString resourceType, resourceName;
    if (type != QTextDocument::ImageResource || !ResolveResourceLink(name, &resourceType, &resourceName))
        return {};
    QByteArray data;
    if (!qv::findResource(resourceName, resourceType, &data))
        return {};
    const QImage image = QImage::fromData(data);
    return image.isNull() ? QVariant() : QVariant(image);
}

bool TWebBrowser::LoadFromResource(const QString& resourceName)
{
    QByteArray data;
    if (!qv::findResource(resourceName, QStringLiteral("HTML"), &data)) {
        clear();
        return false;
    }
    LoadFromBytes(data);
    return true;
}

void TWebBrowser::LoadFromBytes(const QByteArray& html)
{
    auto decoder = QStringDecoder::decoderForHtml(html);
    const QString text = decoder.isValid() ? QString(decoder(html)) : QString::fromUtf8(html);
    // The documents come from the resource library beside the program,
    // which a damaged or modified copy may fill with anything: they are
    // held to the same bounds as every card text and help page.
    setHtml(BoundedHtml(text));
}

QString TWebBrowser::DocumentText() const { return document()->toPlainText(); }

#include "moc_TWebBrowser.cpp"
